// A small plug-in for the host's tests. On Startup it keeps itself loaded and adds the item "Tiny Command" (group
// "Save For", enabled while a document is open, key 'T'); when the item is chosen it saves the document as a PDF
// to $TINY_PLUGIN_OUTPUT (with the preset $TINY_PLUGIN_PRESET when set); on Shutdown it lets go. With
// $TINY_PLUGIN_LEAK set it keeps "SP Blocks Suite" and one block, for the host's leak report.
#include <cstdlib>
#include <string>

#include "illustrator/AIActionManagerSuite.h"
#include "illustrator/AIDocumentSuite.h"
#include "illustrator/AIFilePathSuite.h"
#include "illustrator/AIMenuSuite.h"
#include "illustrator/AIUnicodeString.h"
#include "illustrator/PluginEntry.h"
#include "illustrator/SPAccessSuite.h"

namespace {

const SPBasicSuite* gBasic = nullptr;
SPAccessRef gAccess = nullptr;
AIMenuItemHandle gItem = nullptr;

// One acquisition of a suite, released when it goes; ai::Error when it cannot be had.
template <class Suite>
class Acquired {
public:
  Acquired(const char* inName, std::int32_t inVersion) : mName(inName), mVersion(inVersion) {
    const void* suite = nullptr;
    ai::Check(gBasic->AcquireSuite(inName, inVersion, &suite));
    mSuite = static_cast<const Suite*>(suite);
  }
  ~Acquired() { gBasic->ReleaseSuite(mName, mVersion); }
  Acquired(const Acquired&) = delete;
  Acquired& operator=(const Acquired&) = delete;

  const Suite* operator->() const { return mSuite; }
  const Suite& operator*() const { return *mSuite; }

private:
  const char* mName;
  std::int32_t mVersion;
  const Suite* mSuite = nullptr;
};

ASErr Startup(SPMessageData& inMessage) {
  {
    Acquired<SPAccessSuite> access(kSPAccessSuite, kSPAccessSuiteVersion);
    ai::Check(access->AcquirePlugin(inMessage.mSelf, &gAccess));
  }
  Acquired<AIUnicodeStringSuite> unicode(kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion);
  Acquired<AIMenuSuite> menu(kAIMenuSuite, kAIMenuSuiteVersion);
  const ai::UnicodeString text(*unicode, "Tiny Command");
  const AIMenuItemData data{"Save For", text.Get()};
  ai::Check(menu->AddMenuItem(inMessage.mSelf, "TinyItem", &data, 0, &gItem));
  ai::Check(menu->UpdateMenuItemAutomatically(gItem, kAutoEnableMenuItemAction, 0, 0, 0, 0, kIfOpenDocument, 0));
  menu->SetItemCommandKey(gItem, 'T', 6);
  if (std::getenv("TINY_PLUGIN_LEAK") != nullptr) {
    const void* blocks = nullptr;
    gBasic->AcquireSuite(kSPBlocksSuite, kSPBlocksSuiteVersion, &blocks);
    void* block = nullptr;
    static_cast<const SPBlocksSuite*>(blocks)->AllocateBlock(64, &block);
  }
  return kNoErr;
}

// Plays the save action into $TINY_PLUGIN_OUTPUT and gives the play's result.
ASErr SaveAsPDF() {
  const char* output = std::getenv("TINY_PLUGIN_OUTPUT");
  if (output == nullptr)
    return kNoErr;
  Acquired<AIUnicodeStringSuite> unicode(kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion);
  Acquired<AIActionManagerSuite> actions(kAIActionManagerSuite, kAIActionManagerSuiteVersion);
  AIActionParamValueRef parameters = nullptr;
  ai::Check(actions->NewActionParamValue(&parameters));
  ASErr result = actions->SetString(parameters, kSaveAsFormatKey, kPDFFileFormat);
  const ai::UnicodeString name(*unicode, output);
  if (result == kNoErr)
    result = actions->SetUnicodeString(parameters, kSaveAsFileNameKey, name.Get());
  if (const char* preset = std::getenv("TINY_PLUGIN_PRESET"); preset != nullptr && result == kNoErr)
    result = actions->SetString(parameters, kPDFPresetNameKey, preset);
  if (result == kNoErr)
    result = actions->PlayActionEvent(kSaveDocumentAsEvent, kDialogOff, parameters);
  actions->DeleteActionParamValue(parameters);
  return result;
}

ASErr MenuGo(AIMenuMessage& inMessage) {
  if (inMessage.mMenuItem != gItem)
    return kNoErr;
  // The document's own path comes back through a file path object and a host string.
  Acquired<AIDocumentSuite> documents(kAIDocumentSuite, kAIDocumentSuiteVersion);
  Acquired<AIFilePathSuite> paths(kAIFilePathSuite, kAIFilePathSuiteVersion);
  Acquired<AIUnicodeStringSuite> unicode(kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion);
  Acquired<SPBlocksSuite> blocks(kSPBlocksSuite, kSPBlocksSuiteVersion);
  AIFilePathRef path = nullptr;
  ai::Check(documents->GetDocumentFilePath(&path));
  AIUnicodeStringRef text = nullptr;
  const ASErr read = paths->GetFullPath(path, 0, &text);
  paths->Release(path);
  ai::Check(read);
  if (ai::UnicodeString::Adopt(*unicode, text).ToUTF8(*blocks).empty())
    return kBadParameterErr;
  return SaveAsPDF();
}

ASErr Shutdown() {
  Acquired<SPAccessSuite> access(kSPAccessSuite, kSPAccessSuiteVersion);
  access->ReleasePlugin(gAccess);
  gAccess = nullptr;
  return kNoErr;
}

}  // namespace

extern "C" ASErr PluginMain(const char* inCaller, const char* inSelector, void* inMessage) {
  auto* message = static_cast<SPMessageData*>(inMessage);
  if (message == nullptr || message->mCheck != kSPValidMessageCheck)
    return kBadParameterErr;
  gBasic = message->mBasic;
  const std::string caller = inCaller;
  const std::string selector = inSelector;
  try {
    if (caller == kSPInterfaceCaller && selector == kSPStartupSelector)
      return Startup(*message);
    if (caller == kSPInterfaceCaller && selector == kSPShutdownSelector)
      return Shutdown();
    if (caller == kAIMenuCaller && selector == kAIGoSelector)
      return MenuGo(*static_cast<AIMenuMessage*>(inMessage));
    return kNoErr;
  } catch (const ai::Error& error) {
    return error.Code();
  } catch (...) {
    return kHostInternalErr;
  }
}
