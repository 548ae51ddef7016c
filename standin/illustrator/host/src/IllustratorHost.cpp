// The stand-in host: its suites, plug-ins and messages.
#include "aihost/IllustratorHost.h"

#include <algorithm>
#include <exception>

#include "aihost/HostFailure.h"
#include "aihost/PresetFolder.h"
#include "suites/SuiteTables.h"

namespace aihost {

namespace {

// Lets only one host exist per process. The constructor sets it only after every suite is added,
// and the destructor clears it.
IllustratorHost* gCurrentHost = nullptr;

}  // namespace

// If anything throws before the last line, gCurrentHost stays as it was, so a later host can still
// be built.
IllustratorHost::IllustratorHost() {
  if (gCurrentHost != nullptr)
    throw HostFailure(kHostInternalErr, "another Illustrator host lives in this process");
  // DefaultPath throws when HOME is not an absolute path, and then no host is made.
  mSettings.mPresetFolder = PresetFolder::DefaultPath();
  mSettings.mMainWindow = this;
  mSuites.Add(kSPAccessSuite, kSPAccessSuiteVersion, &AccessSuiteTable());
  mSuites.Add(kSPBlocksSuite, kSPBlocksSuiteVersion, &BlocksSuiteTable());
  mSuites.Add(kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion, &UnicodeStringSuiteTable());
  mSuites.Add(kAIMenuSuite, kAIMenuSuiteVersion, &MenuSuiteTable());
  mSuites.Add(kAIContextSuite, kAIContextSuiteVersion, &ContextSuiteTable());
  mSuites.Add(kAIDocumentSuite, kAIDocumentSuiteVersion, &DocumentSuiteTable());
  mSuites.Add(kAIActionManagerSuite, kAIActionManagerSuiteVersion, &ActionManagerSuiteTable());
  mSuites.Add(kAIFoldersSuite, kAIFoldersSuiteVersion, &FoldersSuiteTable());
  mSuites.Add(kAIFilePathSuite, kAIFilePathSuiteVersion, &FilePathSuiteTable());
  mSuites.Add(kAIArtboardSuite, kAIArtboardSuiteVersion, &ArtboardSuiteTable());
  gCurrentHost = this;
}

IllustratorHost::~IllustratorHost() { gCurrentHost = nullptr; }

IllustratorHost* IllustratorHost::Current() { return gCurrentHost; }

const SPBasicSuite& IllustratorHost::BasicSuite() const { return BasicSuiteTable(); }

// If Load throws, the assignment never happens and the open document stays as it was.
void IllustratorHost::OpenDocument(const std::string& inPath) { mDocument = HostDocument::Load(inPath); }

void IllustratorHost::SetDocument(HostDocument inDocument) { mDocument = std::move(inDocument); }

void IllustratorHost::CloseDocument() { mDocument.reset(); }

// Gives null while no document is open.
const HostDocument* IllustratorHost::Document() const { return mDocument ? &*mDocument : nullptr; }

HostDocument* IllustratorHost::Document() { return mDocument ? &*mDocument : nullptr; }

// An item the menu doesn't know is reported as disabled. Otherwise HostMenu decides, and it is
// told whether a document is open.
bool IllustratorHost::IsMenuItemEnabled(AIMenuItemHandle inItem) const {
  const MenuItemRecord* item = mMenu.Find(inItem);
  return item != nullptr && HostMenu::IsEnabled(*item, mDocument.has_value());
}

// The plug-in's ref is the address of its heap-held Plugin, so it stays valid as mPlugins grows.
// Each call adds a new plug-in, even when the name is already used.
SPPluginRef IllustratorHost::AddPlugin(const std::string& inName, PluginMainProc inEntry) {
  auto& plugin = mPlugins.emplace_back(std::make_unique<Plugin>(Plugin{inName, inEntry}));
  return reinterpret_cast<SPPluginRef>(plugin.get());
}

// Removes the plug-in's menu items before the plug-in itself. A ref that matches no plug-in leaves
// mPlugins unchanged.
void IllustratorHost::RemovePlugin(SPPluginRef inPlugin) {
  mMenu.RemovePluginItems(inPlugin);
  mPlugins.erase(
      std::remove_if(mPlugins.begin(), mPlugins.end(),
                     [inPlugin](const auto& inOne) { return reinterpret_cast<SPPluginRef>(inOne.get()) == inPlugin; }),
      mPlugins.end());
}

bool IllustratorHost::IsPlugin(SPPluginRef inPlugin) const { return FindPlugin(inPlugin) != nullptr; }

std::string IllustratorHost::PluginName(SPPluginRef inPlugin) const {
  const Plugin* plugin = FindPlugin(inPlugin);
  return plugin != nullptr ? plugin->mName : std::string();
}

// Only compares addresses and never dereferences inPlugin, so a stale or made-up ref simply gives
// null.
IllustratorHost::Plugin* IllustratorHost::FindPlugin(SPPluginRef inPlugin) const {
  for (const auto& plugin : mPlugins) {
    if (reinterpret_cast<SPPluginRef>(plugin.get()) == inPlugin)
      return plugin.get();
  }
  return nullptr;
}

// Each message carries the target plug-in and the basic suite, so the plug-in can acquire further
// suites from it.
SPMessageData IllustratorHost::MakeMessage(SPPluginRef inPlugin) const {
  return SPMessageData{kSPValidMessageCheck, inPlugin, nullptr, &BasicSuite()};
}

// An unknown plug-in, or one with no entry point, gets kBadParameterErr and is never called.
// Exceptions the plug-in throws stop here: their text goes to mPluginThrew and the caller sees
// kPluginThrewErr.
ASErr IllustratorHost::Call(SPPluginRef inPlugin, const char* inCaller, const char* inSelector,
                            SPMessageData& ioMessage) {
  Plugin* plugin = FindPlugin(inPlugin);
  if (plugin == nullptr || plugin->mEntry == nullptr)
    return kBadParameterErr;
  try {
    return plugin->mEntry(inCaller, inSelector, &ioMessage);
  } catch (const std::exception& error) {
    mPluginThrew = error.what();
  } catch (...) {
    mPluginThrew = "an exception of unknown type";
  }
  return kPluginThrewErr;
}

ASErr IllustratorHost::Startup(SPPluginRef inPlugin) { return Send(inPlugin, kSPInterfaceCaller, kSPStartupSelector); }

ASErr IllustratorHost::Shutdown(SPPluginRef inPlugin) {
  return Send(inPlugin, kSPInterfaceCaller, kSPShutdownSelector);
}

// The menu caller's go message carries the item that was chosen.
ASErr IllustratorHost::MenuGo(SPPluginRef inPlugin, AIMenuItemHandle inItem) {
  AIMenuMessage message{MakeMessage(inPlugin), inItem};
  return Call(inPlugin, kAIMenuCaller, kAIGoSelector, message.mData);
}

ASErr IllustratorHost::Send(SPPluginRef inPlugin, const char* inCaller, const char* inSelector) {
  // Every message of the menu caller is a whole menu message, so that a plug-in reading its item reads null.
  AIMenuMessage message{MakeMessage(inPlugin), nullptr};
  return Call(inPlugin, inCaller, inSelector, message.mData);
}

void IllustratorHost::RecordPlay(PlayedAction inPlay) { mPlayed.push_back(std::move(inPlay)); }

// A suite counts as leaked while it is still held or once any of its releases was refused. Object
// counts are copied whole, zeros included.
HostLeaks IllustratorHost::Leaks() const {
  HostLeaks leaks;
  for (const SuiteUse& use : mSuites.Uses()) {
    if (use.Held() != 0 || use.mRefusedReleases != 0)
      leaks.mSuites.push_back(use);
  }
  leaks.mObjects = mObjects.Live();
  return leaks;
}

}  // namespace aihost
