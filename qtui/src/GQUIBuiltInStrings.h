// The toolkit's built-in English texts.
#pragma once

#include "core/GTypes.h"

// The 87 texts registered for "enUS" in "WinAnsiEncoding" at the toolkit's start: stock button and dialog texts,
// the file-dialog and password texts, and the texts of the colour, page-range, anchor, variable and list widgets of
// the toolkit family.
class GQUIBuiltInStrings {
public:
  static constexpr i32 kCount = 87;

  GQUIBuiltInStrings() = delete;

  // Registers the texts; texts already registered under their ids stay.
  static void Register();
};
