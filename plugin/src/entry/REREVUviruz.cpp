// The plug-in's entry glue.
#include "plugin/REREVUviruz.h"

#include <cstring>
#include <exception>
#include <string>

#include <QCoreApplication>
#include <QString>

#include "core/GASCIIEncoding.h"
#include "core/GBuffer.h"
#include "core/GConsumeError.h"
#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GFileSystem.h"
#include "core/GFramework.h"
#include "core/GPathName.h"
#include "core/GPlatform.h"
#include "core/GPrefFileModule.h"
#include "core/GPrefMemoryModule.h"
#include "core/GPrefs.h"
#include "core/GSpecialFolderID.h"
#include "core/GString.h"
#include "core/GStringTables.h"
#include "core/GUTF8Text.h"
#include "core/GUnicodeEncoding.h"
#include "core/GUserMessage.h"
#include "core/GflFlavorData.h"
#include "illustrator/AIContextSuite.h"
#include "illustrator/AIDocumentSuite.h"
#include "illustrator/AIError.h"
#include "illustrator/AIMenuSuite.h"
#include "illustrator/AIUnicodeString.h"
#include "illustrator/SPAccessSuite.h"
#include "illustrator/SPBlocksSuite.h"
#include "plugin/GAICSSaveAsAction.h"
#include "plugin/GAIHostSuites.h"
#include "plugin/GCSPUModule.h"
#include "plugin/GCSPUSaveAsVouchwellPDFDialog.h"
#include "plugin/GCSPUStringIDs.h"
#include "plugin/GCSPUUserMessage.h"
#include "plugin/GRVXFeatureSet.h"
#include "plugin/GRVXSaveAsTool.h"
#include "plugin/GSendricorUtils.h"
#include "pplink/GIPCModule.h"
#include "pplink/GPPRegistry.h"
#include "qtui/GQUI.h"
#include "qtui/GQUIString.h"
#include "qtui/GQUIUserMessage.h"

namespace {

// The plug-in preferences file name, made at load.
const GBuffer sPrefsFileName("SendricPlugins.pref");

// The glue's process-wide state.
SPAccessRef sAccess = nullptr;
// Why the preferences could not be set up at start-up: every command says it instead of exporting.
std::exception_ptr sPreferencesFailure;
AIMenuItemHandle sMenuItem = nullptr;
u32 sUIUseCount = 0;

// The product identity of the plug-in.
GflFlavorData* MakeIdentity() {
  return new GflFlavorData(GBuffer("Vorlund Sendric_RU2021"), GBuffer("Sendric_RU2021"), GBuffer("Sendric_RU2021"),
                           GBuffer("com.vorlund.Sendric_RU2021"), GBuffer("TVK"), 19, 100, 4, 0, 1191448, 2, GString());
}

// The parent of the parent of the module's file: the bundle's "Contents".
GPathName GetBaseFolder() {
  GPathName module;
  GFileSystem::GetModuleBundlePath(module);
  return module.GetContainingFolder().GetContainingFolder();
}

GPathName InFolder(const GPathName& inFolder, const char* inFirst, const char* inSecond = nullptr) {
  GPathName path = inFolder;
  path.AppendString(GString(inFirst));
  if (inSecond != nullptr)
    path.AppendString(GString(inSecond));
  return path;
}

// Special folder 36 and the plug-in preferences file in it, each made owner-only when it is missing (with the
// folder that holds it) and checked to be the user's own; the file registered at the default level.
void SetUpPreferences() {
  GPathName folder = GFileSystem::GetSpecialFolder(kUserVorlundPrefsFolder);
  if (folder.IsEmpty())
    throw GSimpleException(GError::kGeneral);
  GFileSystem::CreateOwnerOnlyFolder(folder);
  folder.AppendString(GString(REREVUviruz::kPrefsFolderName));
  GFileSystem::CreateOwnerOnlyFolder(folder);
  GFileSystem::SetSpecialFolder(kPlugInPrefsFolder, folder);

  GPathName file = folder;
  file.AppendString(GString(sPrefsFileName, GASCIIEncoding::GetInstance(), false));
  GFileSystem::CreateOwnerOnlyFile(file);
  GPrefs::RegisterModule(GPrefs::kDefaultLevel, new GPrefFileModule(file, GUnicodeEncoding::GetInstance()), true);
}

// The preferences as SetUpPreferences sets them up; when that fails (a HOME that is relative or cannot be written,
// a folder of another user's), the plug-in starts with preferences in memory alone and keeps the reason for
// its command to show.
void SetUpPreferencesOrKeepWhy() {
  try {
    SetUpPreferences();
  } catch (const GException&) {
    sPreferencesFailure = std::current_exception();
    GPrefs::RegisterModule(GPrefs::kDefaultLevel, new GPrefMemoryModule(), true);
  }
}

// What a start-up has started, in order; a failed start-up stops it in reverse.
enum class Started { kNothing, kFramework, kIPC, kUI, kAction };

void StopFrom(Started inReached) {
  switch (inReached) {
    case Started::kAction:
      GAICSSaveAsAction::SetInstance(nullptr);
      [[fallthrough]];
    case Started::kUI:
      REREVUviruz::StopUI();
      [[fallthrough]];
    case Started::kIPC:
      GIPCModule::Terminate();
      [[fallthrough]];
    case Started::kFramework:
      sPreferencesFailure = nullptr;
      GFramework::Terminate();
      [[fallthrough]];
    case Started::kNothing:
      break;
  }
}

// A reference on the plug-in itself, so that the host keeps it loaded.
bool AcquireSelfReference(const SPMessageData& inMessage) {
  GAIScopedSuite<SPAccessSuite> access(kSPAccessSuite, kSPAccessSuiteVersion);
  if (access.GetCode() != kNoErr)
    return false;
  SPAccessRef reference = nullptr;
  if (access->AcquirePlugin(inMessage.mSelf, &reference) != kNoErr)
    return false;
  sAccess = reference;
  return true;
}

// Gives the reference back; the result of the access suite's acquisition.
ASErr ReleaseSelfReference() {
  GAIScopedSuite<SPAccessSuite> access(kSPAccessSuite, kSPAccessSuiteVersion);
  if (access.GetCode() == kNoErr && sAccess != nullptr)
    access->ReleasePlugin(sAccess);
  sAccess = nullptr;
  return access.GetCode();
}

// The menu text of the save-as action, as UTF-8.
std::string MenuTextUTF8() { return GUTF8Text::ToUtf8(GAICSSaveAsAction::GetInstance()->GetMenuText()); }

// Shows the exception being handled through the installed sink under the command's error title; nothing leaves.
void ShowFailure() noexcept {
  GString title;
  GConsumeError<GAnyError>("without its title the failure is still shown",
                           [&] { GStringTables::LookupString(GCSPUStringID::kExportToSendricorError, title); });
  GQUIShowFailure(title);
}

GUnit CurrentRulerUnit() {
  GAIScopedSuite<AIDocumentSuite> document(kAIDocumentSuite, kAIDocumentSuiteVersion);
  if (document.GetCode() != kNoErr)
    return GUnits::kPoint;
  std::int16_t code = 0;
  if (document->GetDocumentRulerUnits(&code) != kNoErr)
    return GUnits::kPoint;
  return REREVUviruz::UnitOfRulerCode(code);
}

}  // namespace

ASErr REREVUviruz::Main(const char* inCaller, const char* inSelector, void* inMessage) noexcept {
  const auto* message = static_cast<const SPMessageData*>(inMessage);
  GAIHostSuites::SetBasicSuite(message->mBasic);
  if (std::strcmp(inCaller, kSPInterfaceCaller) == 0) {
    if (std::strcmp(inSelector, kSPStartupSelector) == 0)
      return Startup(*message);
    if (std::strcmp(inSelector, kSPShutdownSelector) == 0)
      return Shutdown(*message);
  } else if (std::strcmp(inCaller, kAIMenuCaller) == 0 && std::strcmp(inSelector, kAIGoSelector) == 0) {
    return OnMenuGo(*static_cast<const AIMenuMessage*>(inMessage));
  }
  return kNoErr;
}

ASErr REREVUviruz::Startup(const SPMessageData& inMessage) {
  Started reached = Started::kNothing;
  ASErr result = 1;
  GConsumeError<GAnyError>("a start-up that throws gives 1 and stops what it started", [&] {
    // The framework's pooled allocator was made when this library was loaded and lives for the process as its
    // new-handler; the library must not be unmapped under it.
    GPlatform::KeepModuleLoaded();
    GFramework::Init();
    reached = Started::kFramework;
    GflFlavorData::SetInstance(MakeIdentity());
    GFileSystem::SetSpecialFolder(kLanguageFolder, InFolder(GetBaseFolder(), "Resources", "Strings"));
    SetUpPreferencesOrKeepWhy();
    GSendricorUtils::RegisterDefaults(InFolder(GetBaseFolder(), "Resources", GSendricorUtils::kDefaultsFileName));
    GIPCModule::Init();
    reached = Started::kIPC;
    StartUI();
    reached = Started::kUI;
    GAICSSaveAsAction::GetInstance();
    reached = Started::kAction;
    if (!AcquireSelfReference(inMessage))
      return;
    if (AddMenuItem(inMessage) != kNoErr)
      return;
    GQUI::SetHostWindowProvider(&REREVUviruz::GetHostWindow);
    result = kNoErr;
  });
  GConsumeError<GAnyError>("the identity record's removal only runs the string dump",
                           [] { GflFlavorData::SetInstance(nullptr); });
  if (result != kNoErr) {
    if (sAccess != nullptr)
      ReleaseSelfReference();
    sMenuItem = nullptr;
    GConsumeError<GAnyError>("what a failed start-up stops is stopped as far as it goes", [&] { StopFrom(reached); });
  }
  return result;
}

ASErr REREVUviruz::Shutdown(const SPMessageData&) {
  ASErr result = 1;
  GConsumeError<GAnyError>("a shutdown that throws gives 1", [&] {
    const ASErr released = ReleaseSelfReference();
    sMenuItem = nullptr;
    GAICSSaveAsAction::SetInstance(nullptr);
    // Saved while the plug-in's windows can still tell the user what the save did (a damaged file kept beside
    // the new one); a save that fails here is tried again when the framework stops.
    GConsumeError("the framework's stop saves again", [] { GPrefs::FlushAll(); });
    StopUI();
    GIPCModule::Terminate();
    sPreferencesFailure = nullptr;
    GFramework::Terminate();
    result = released;
  });
  return result;
}

ASErr REREVUviruz::AddMenuItem(const SPMessageData& inMessage) {
  GAIScopedSuite<SPBlocksSuite> blocks(kSPBlocksSuite, kSPBlocksSuiteVersion);
  if (blocks.GetCode() != kNoErr)
    return blocks.GetCode();
  GAIScopedSuite<AIUnicodeStringSuite> strings(kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion);
  if (strings.GetCode() != kNoErr)
    return strings.GetCode();
  GAIScopedSuite<AIMenuSuite> menu(kAIMenuSuite, kAIMenuSuiteVersion);
  if (menu.GetCode() != kNoErr)
    return menu.GetCode();

  ASErr result = kNoErr;
  try {
    const ai::UnicodeString text(*strings.Get(), MenuTextUTF8());
    const AIMenuItemData data{kMenuGroup, text.Get()};
    AIMenuItemHandle item = nullptr;
    result = menu->AddMenuItem(inMessage.mSelf, kMenuItemName, &data, kMenuItemOptions, &item);
    if (result == kNoErr) {
      sMenuItem = item;
      result = menu->UpdateMenuItemAutomatically(item, kAutoEnableAction, 0, 0, 0, 0, kIfDocumentOpenMask, 0);
      if (result == kNoErr)
        menu->SetItemCommandKey(item, kCommandKey, kCommandKeyModifiers);
    }
  } catch (const ai::Error& inError) {
    result = inError.Code();
  }
  return result;
}

ASErr REREVUviruz::OnMenuGo(const AIMenuMessage& inMessage) {
  if (sMenuItem == nullptr || inMessage.mMenuItem != sMenuItem)
    return kNoErr;
  try {
    // An export needs the preferences folders of the plug-in and the Printer Processor: the command says why
    // it cannot go on rather than open a dialog that offers nothing.
    if (sPreferencesFailure)
      std::rethrow_exception(sPreferencesFailure);
    GPathName registry;
    GPPRegistry::PrepareFolder(false, registry);
    GUnits::SetCurrentUnit(CurrentRulerUnit());
    GRVXFeatureSet features;
    GRVXSaveAsTool tool(*GAICSSaveAsAction::GetInstance(), features);
    GCSPUSaveAsVouchwellPDFDialog dialog(GAICSSaveAsAction::GetInstance()->GetTitle(), tool);
    dialog.exec();
  } catch (...) {
    ShowFailure();
  }
  return kNoErr;
}

void* REREVUviruz::GetHostWindow() {
  GAIScopedSuite<AIContextSuite> context(kAIContextSuite, kAIContextSuiteVersion);
  if (context.GetCode() != kNoErr)
    return nullptr;
  AIWindowRef window = nullptr;
  if (context->GetPlatformAppWindow(&window) != kNoErr)
    return nullptr;
  return window;
}

void REREVUviruz::StartUI() {
  if (sUIUseCount > 0) {
    ++sUIUseCount;
    return;
  }
  QString libraries;
  GQUIString::FromPathName(libraries, InFolder(GetBaseFolder(), kQtLibraryFolderName));
  QCoreApplication::addLibraryPath(libraries);
  GQUI::Init();
  try {
    GCSPUModule::Init();
    try {
      GUserMessage::SetInstance(new GCSPUUserMessage());
    } catch (...) {
      GCSPUModule::Terminate();
      throw;
    }
  } catch (...) {
    GQUI::Terminate();
    throw;
  }
  sUIUseCount = 1;
}

void REREVUviruz::StopUI() {
  if (sUIUseCount == 0)
    return;
  if (--sUIUseCount > 0)
    return;
  GUserMessage::SetInstance(nullptr);
  GCSPUModule::Terminate();
  GQUI::Terminate();
}

GUnit REREVUviruz::UnitOfRulerCode(i16 inCode) {
  switch (inCode) {
    case kAIInchesUnits:
      return GUnits::kInch;
    case kAICentimetersUnits:
      return GUnits::kCentimeter;
    case kAIPicasUnits:
      return GUnits::kPica;
    case kAIMillimetersUnits:
      return GUnits::kMillimeter;
    default:
      return GUnits::kPoint;
  }
}

AIMenuItemHandle REREVUviruz::GetMenuItem() { return sMenuItem; }

u32 REREVUviruz::GetUIUseCountForTesting() { return sUIUseCount; }
