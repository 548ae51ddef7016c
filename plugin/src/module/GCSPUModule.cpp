// GCSPUModule: the start and stop of what the plug-in's export needs besides the Qt toolkit.
#include "plugin/GCSPUModule.h"

#include "core/GFramework.h"
#include "module/GCSPUBuiltInStrings.h"
#include "plugin/GCSPUTranslators.h"
#include "plugin/GRVXSmartPathName.h"
#include "pplink/GPPClientModule.h"

namespace {

// The steps of the first start, in order.
constexpr u32 kFrameworkStep = 1;
constexpr u32 kClientStep = 2;
constexpr u32 kPathRegistryStep = 3;
constexpr u32 kTranslatorsStep = 4;
constexpr u32 kTextsStep = 5;

u32 sUseCount = 0;
GCSPUTranslators* sTranslators = nullptr;
void (*sStartHook)(u32) = nullptr;

void EnterStep(u32 inStep, u32& outReached) {
  outReached = inStep;
  if (sStartHook != nullptr)
    sStartHook(inStep);
}

// Stops the parts of the steps before inStep (all of them for a full stop), last first.
void StopBefore(u32 inStep) {
  delete sTranslators;
  sTranslators = nullptr;
  if (inStep > kPathRegistryStep)
    GRVXSmartPathName::StopModule();
  if (inStep > kClientStep)
    GPPClientModule::Terminate();
  if (inStep > kFrameworkStep)
    GFramework::Terminate();
}

}  // namespace

void GCSPUModule::Init() {
  if (sUseCount > 0) {
    ++sUseCount;
    return;
  }
  u32 reached = 0;
  try {
    EnterStep(kFrameworkStep, reached);
    GFramework::Init();
    EnterStep(kClientStep, reached);
    GPPClientModule::Init();
    EnterStep(kPathRegistryStep, reached);
    GRVXSmartPathName::StartModule();
    EnterStep(kTranslatorsStep, reached);
    sTranslators = new GCSPUTranslators();
    EnterStep(kTextsStep, reached);
    GCSPUBuiltInStrings::Register();
  } catch (...) {
    StopBefore(reached);
    throw;
  }
  sUseCount = 1;
}

void GCSPUModule::Terminate() {
  if (sUseCount == 0)
    return;
  if (--sUseCount > 0)
    return;
  StopBefore(kTextsStep + 1);
}

GCSPUTranslators* GCSPUModule::GetTranslators() { return sTranslators; }

u32 GCSPUModule::GetUseCountForTesting() { return sUseCount; }

void GCSPUModule::SetStartHookForTesting(void (*inHook)(u32 inStep)) { sStartHook = inHook; }
