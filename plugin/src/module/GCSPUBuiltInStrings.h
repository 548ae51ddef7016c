// The plug-in's built-in English message texts.
#pragma once

#include "core/GTypes.h"

// The 25 texts 30060000 to 30060024, registered for "enUS" in "WinAnsiEncoding" at the plug-in module's start.
class GCSPUBuiltInStrings {
public:
  static constexpr i32 kCount = 25;

  GCSPUBuiltInStrings() = delete;

  // Registers the texts; texts already registered under their ids stay.
  static void Register();
};
