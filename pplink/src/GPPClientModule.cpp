// The client module's use count, its start and stop, and its texts.
#include "pplink/GPPClientModule.h"

#include <memory>

#include "core/GBuffer.h"
#include "core/GException.h"
#include "core/GFramework.h"
#include "core/GString.h"
#include "core/GStringID.h"
#include "core/GStringTables.h"
#include "core/GTypes.h"
#include "pplink/GIPCModule.h"
#include "pplink/GPPIPCManager.h"

namespace {

i32 sUseCount = 0;
// Why the running module has no manager, with its number; null while it has one or is not started.
std::unique_ptr<GStringID> sStartError;
u32 sStartErrorCode = 0;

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
      try {
        GPPIPCManager::CreateInstance();
      } catch (const GException& inError) {
        // A link that cannot start leaves the plug-in without it: its submissions then fail, and say why.
        sStartError = std::make_unique<GStringID>(inError.GetFullMessage());
        sStartErrorCode = inError.GetCode();
      }
      try {
        GStringTables::RegisterStrings(GBuffer("enUS"), "WinAnsiEncoding", kTexts, sizeof(kTexts) / sizeof(kTexts[0]),
                                       false);
      } catch (...) {
        GPPIPCManager::ReleaseInstance();
        sStartError.reset();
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
  sStartError.reset();
  GIPCModule::Terminate();
  GFramework::Terminate();
}

bool GPPClientModule::GetStartError(GString& outText) {
  outText.Clear();
  if (sStartError == nullptr)
    return false;
  outText = sStartError->ToString();
  outText += GString(" (");
  outText += GString(static_cast<long long>(sStartErrorCode));
  outText += GString(")");
  return true;
}
