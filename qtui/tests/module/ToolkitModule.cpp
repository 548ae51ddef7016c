// A module that links the toolkit as a plug-in does and exports only the toolkit's start and stop.
#include "qtui/GQUI.h"

// GQUI::Init; false when it threw (nothing leaves the module).
extern "C" __attribute__((visibility("default"))) bool ToolkitModuleInit() {
  try {
    GQUI::Init();
    return true;
  } catch (...) {
    return false;
  }
}

extern "C" __attribute__((visibility("default"))) void ToolkitModuleTerminate() { GQUI::Terminate(); }
