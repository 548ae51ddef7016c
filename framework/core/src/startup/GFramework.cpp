// The framework's first start and last stop, under one use count and one recursive mutex.
#include "core/GFramework.h"

#include "core/GASCIIEncoding.h"
#include "core/GAllocator.h"
#include "core/GAllocatorIdler.h"
#include "core/GBuffer.h"
#include "core/GConsumeError.h"
#include "core/GDateTime.h"
#include "core/GDefaultProgressCenter.h"
#include "core/GEmptyMessage.h"
#include "core/GException.h"
#include "core/GFileSystem.h"
#include "core/GFileTypeRegistry.h"
#include "core/GIdleTimeManager.h"
#include "core/GLanguageList.h"
#include "core/GLogSettings.h"
#include "core/GMacExpertEncoding.h"
#include "core/GMacRomanEncoding.h"
#include "core/GMutex.h"
#include "core/GPDFDocEncoding.h"
#include "core/GPathName.h"
#include "core/GPlatform.h"
#include "core/GPrefs.h"
#include "core/GProgressCenter.h"
#include "core/GSignal.h"
#include "core/GStandardEncoding.h"
#include "core/GStringTables.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"
#include "core/GUnits.h"
#include "core/GUserMessageHandler.h"
#include "core/GWinAnsiEncoding.h"

namespace {

// The numbered steps of the first start. Every stop action but the platform's is harmless when its part
// was never made, so a step counts as done for the stop as soon as it is entered.
enum Step : u32 {
  kNoStep = 0,
  kPlatformStep,
  kGlyphTablesStep,
  kDelayedMessagesStep,
  kSingletonsStep,
  kStringTablesStep,
  kFileTypesStep,
  kIdleTimeStep,
  kUserMessagesStep,
  kStarted,
};

i32 sUseCount = 0;
u32 sStep = kNoStep;
void (*sStartHook)(u32) = nullptr;

// Made on first use, the library's first start; destroyed when the process exits.
GMutex& FrameworkMutex() {
  static GMutex sMutex;
  return sMutex;
}

void EnterStep(u32 inStep) {
  sStep = inStep;
  if (sStartHook != nullptr)
    sStartHook(inStep);
}

const GStringTableItem kLanguageNames[] = {
    {921032, "English"},
    {921033, "English"},
};

}  // namespace

bool GFramework::Init() {
  GMutexLocker lock(FrameworkMutex());
  if (sUseCount++ > 0)
    return true;
  try {
    EnterStep(kPlatformStep);
    GPlatform::Init();
    EnterStep(kGlyphTablesStep);
    GUnicodeEncoding::InitGlyphTables();
    EnterStep(kDelayedMessagesStep);
    GSignalBase::CreateDelayedMessageList();
    EnterStep(kSingletonsStep);
    InstallSingletons();
    EnterStep(kStringTablesStep);
    RegisterStringTables();
    // Made once the framework's texts are there: a switch file that it ignores is named with the reason.
    GLogSettings::SetInstance(new GLogSettings);
    EnterStep(kFileTypesStep);
    GFileTypeRegistry::Initialise();
    EnterStep(kIdleTimeStep);
    GIdleTimeManager::CreateInstance();
    EnterStep(kUserMessagesStep);
    GUserMessageHandler::CreateInstance();
    sStep = kStarted;
  } catch (...) {
    const u32 reached = sStep;
    sStep = kNoStep;
    sUseCount = 0;
    Stop(reached, false);
    throw;
  }
  return true;
}

void GFramework::Terminate() {
  GMutexLocker lock(FrameworkMutex());
  if (sUseCount > 0 && --sUseCount == 0) {
    const u32 reached = sStep;
    sStep = kNoStep;
    Stop(reached, true);
  }
  GAllocator::GetInstance()->Trim(GAllocator::kNoLimit);
}

void GFramework::SendUnitChanged() { GSignal<GEmptyMessage>::GetSignal(kUnitChangedSignalID)->Send(GEmptyMessage()); }

i32 GFramework::GetUseCountForTesting() {
  GMutexLocker lock(FrameworkMutex());
  return sUseCount;
}

void GFramework::SetStartHookForTesting(void (*inHook)(u32 inStep)) {
  GMutexLocker lock(FrameworkMutex());
  sStartHook = inHook;
}

void GFramework::InstallSingletons() {
  GAllocatorIdler::SetInstance(new GAllocatorIdler);
  GASCIIEncoding::SetInstance(new GASCIIEncoding);
  GMacRomanEncoding::SetInstance(new GMacRomanEncoding);
  GPDFDocEncoding::SetInstance(new GPDFDocEncoding);
  GUnicodeEncoding::SetInstance(new GUnicodeEncoding);
  GMacExpertEncoding::SetInstance(new GMacExpertEncoding);
  GStandardEncoding::SetInstance(new GStandardEncoding);
  GUTF8Encoding::SetInstance(new GUTF8Encoding);
  GWinAnsiEncoding::SetInstance(new GWinAnsiEncoding);
  delete GProgressCenter::SetInstance(new GDefaultProgressCenter).mCenter;
}

void GFramework::RegisterStringTables() {
  GStringTables::Initialize();
  GLanguageList::SetInstance(new GLanguageList(GPathName()));
  GDateTime::RegisterStrings();
  GUnits::RegisterStrings();
  GException::RegisterErrorStrings();
  GStringTables::RegisterStrings(GBuffer("enUS"), "WinAnsiEncoding", kLanguageNames,
                                 sizeof(kLanguageNames) / sizeof(kLanguageNames[0]), false);
}

void GFramework::UninstallSingletons() {
  GLogSettings::SetInstance(nullptr);
  delete GProgressCenter::SetInstance(nullptr).mCenter;
  GUnicodeEncoding::FreeGlyphTables();
  // Each release drops the singleton's reference; an encoding that a live string still holds stays alive
  // until that string goes.
  GWinAnsiEncoding::SetInstance(nullptr);
  GUTF8Encoding::SetInstance(nullptr);
  GUnicodeEncoding::SetInstance(nullptr);
  GStandardEncoding::SetInstance(nullptr);
  GPDFDocEncoding::SetInstance(nullptr);
  GMacRomanEncoding::SetInstance(nullptr);
  GMacExpertEncoding::SetInstance(nullptr);
  GASCIIEncoding::SetInstance(nullptr);
}

void GFramework::Stop(u32 inReached, bool inLastStop) {
  if (inReached >= kUserMessagesStep)
    GUserMessageHandler::DeleteInstance();
  if (inLastStop)
    GConsumeError("a preferences file that could not be written; the registry is empty all the same",
                  [] { GPrefs::Terminate(); });
  if (inReached >= kIdleTimeStep)
    GIdleTimeManager::DeleteInstance();
  if (inReached >= kFileTypesStep)
    GFileTypeRegistry::Terminate();
  if (inLastStop)
    GFileSystem::ClearSpecialFolders();
  if (inReached >= kSingletonsStep)
    GAllocatorIdler::SetInstance(nullptr);
  if (inReached >= kDelayedMessagesStep)
    GSignalBase::Shutdown();
  if (inReached >= kStringTablesStep) {
    // The list is saved first, which does nothing while its path is empty.
    GLanguageList::SetInstance(nullptr);
    GStringTables::Terminate();
  }
  if (inReached >= kSingletonsStep)
    UninstallSingletons();
  else if (inReached >= kGlyphTablesStep)
    GUnicodeEncoding::FreeGlyphTables();
  if (inReached > kPlatformStep)
    GPlatform::Terminate();
}
