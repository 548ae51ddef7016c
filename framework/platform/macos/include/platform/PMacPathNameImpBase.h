// PMacPathNameImpBase: the abstract base of the path name classes, with the queries every path text answers.
#pragma once

#include "core/GTypes.h"

class GString;

// The stored text lives in the class that derives from this one; this base only asks for it. Copying copies
// nothing.
class PMacPathNameImpBase {
public:
  PMacPathNameImpBase() = default;
  PMacPathNameImpBase(const PMacPathNameImpBase&) {}
  PMacPathNameImpBase& operator=(const PMacPathNameImpBase&) { return *this; }
  virtual ~PMacPathNameImpBase();

  // The stored text.
  virtual const GString& GetPathString() const = 0;
  // Stores inText as it is, without normalising it.
  virtual void SetPathString(const GString& inText) = 0;

  // True when the text is empty or does not begin with "/"; the empty path is relative.
  bool IsRelative() const;
  // True when the text is not empty and begins with "/".
  bool IsAbsolute() const;
  // The UTF-16 position after the last "/" (0 when there is none); -1 when the text is empty or ends with "/".
  i32 GetNameStart() const;
};
