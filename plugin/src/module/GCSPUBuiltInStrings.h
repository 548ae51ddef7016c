// The plug-in's built-in English message texts.
#pragma once

#include "core/GTypes.h"

// The 24 texts 30060000 to 30060023 and the 4 texts 30060040 to 30060043 (why a Sendricor's preset could not be
// had), registered for "enUS" in "WinAnsiEncoding" at the plug-in module's start.
class GCSPUBuiltInStrings {
public:
  static constexpr i32 kCount = 28;

  GCSPUBuiltInStrings() = delete;

  // Registers the texts; texts already registered under their ids stay.
  static void Register();
};
