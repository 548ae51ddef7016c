// The client module's use count, its start and stop, and its texts.
#include "pplink/GPPClientModule.h"

#include "core/GBuffer.h"
#include "core/GConsumeError.h"
#include "core/GException.h"
#include "core/GFramework.h"
#include "core/GStringTables.h"
#include "core/GTypes.h"
#include "pplink/GIPCModule.h"
#include "pplink/GPPIPCManager.h"

namespace {

i32 sUseCount = 0;

const GStringTableItem kTexts[] = {
    {30050004, "Launch"},       {30050005, "Delete"}, {30050006, "Make Drop"},
    {30050007, "Manual Reset"}, {30050008, "Reset"},
};

}  // namespace

bool GPPClientModule::Init() {
  if (sUseCount > 0) {
    ++sUseCount;
    return true;
  }
  GFramework::Init();
  try {
    GIPCModule::Init();
    try {
      GConsumeError("a link that cannot start leaves the plug-in without it: its submissions then fail",
                    [] { GPPIPCManager::CreateInstance(); });
      try {
        GStringTables::RegisterStrings(GBuffer("enUS"), "WinAnsiEncoding", kTexts, sizeof(kTexts) / sizeof(kTexts[0]),
                                       false);
      } catch (...) {
        GPPIPCManager::ReleaseInstance();
        throw;
      }
    } catch (...) {
      GIPCModule::Terminate();
      throw;
    }
  } catch (...) {
    GFramework::Terminate();
    throw;
  }
  sUseCount = 1;
  return true;
}

void GPPClientModule::Terminate() {
  if (sUseCount == 0)
    return;
  if (--sUseCount > 0)
    return;
  GPPIPCManager::ReleaseInstance();
  GIPCModule::Terminate();
  GFramework::Terminate();
}
