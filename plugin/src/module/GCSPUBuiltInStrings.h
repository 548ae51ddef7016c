// The plug-in's built-in English message texts.
#pragma once

#include "core/GTypes.h"

// The 34 texts 30060000 to 30060023, 30060040 to 30060043 (why a Sendricor's preset could not be had) and
// 30060100 to 30060105 (the export's own reasons), registered for "enUS" in "WinAnsiEncoding" at the plug-in
// module's start.
class GCSPUBuiltInStrings {
public:
  static constexpr i32 kCount = 34;

  GCSPUBuiltInStrings() = delete;

  // Registers the texts; texts already registered under their ids stay.
  static void Register();
};
