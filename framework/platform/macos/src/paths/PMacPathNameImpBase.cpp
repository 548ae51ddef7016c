// The queries of every path text: relative or absolute, and where its name begins.
#include "platform/PMacPathNameImpBase.h"

#include "core/GString.h"
#include "core/GUTF8Text.h"
#include "paths/PathText.h"

PMacPathNameImpBase::~PMacPathNameImpBase() = default;

bool PMacPathNameImpBase::IsRelative() const { return !IsAbsolute(); }

bool PMacPathNameImpBase::IsAbsolute() const {
  const std::string text = GUTF8Text::ToUtf8(GetPathString());
  // An empty path is relative, since only a leading slash makes a path absolute.
  return !text.empty() && text[0] == '/';
}

// For "/a/b.txt" the last slash is at byte 2, so the result is the unit count of "/a/", which is
// 3; a path ending in a slash has no name and gives -1.
i32 PMacPathNameImpBase::GetNameStart() const {
  const std::string text = GUTF8Text::ToUtf8(GetPathString());
  if (text.empty() || text.back() == '/')
    return -1;
  size_t slash = text.rfind('/');
  if (slash == std::string::npos)
    return 0;
  return PathText::CountUnits(std::string_view(text).substr(0, slash + 1));
}
