// The stand-in Illustrator host: the suites plug-ins acquire, the objects they are handed, the menu, the open
// document and the save action, with counts and planned failures for tests.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "aihost/HostDocument.h"
#include "aihost/HostLeaks.h"
#include "aihost/HostMenu.h"
#include "aihost/HostObjects.h"
#include "aihost/SaveDocumentAsAction.h"
#include "aihost/SuiteRegistry.h"
#include "illustrator/PluginEntry.h"

namespace aihost {

// What a test or the host program may set.
struct HostSettings {
  std::string mPresetFolder;          // the Adobe PDF settings folder (PresetFolder::DefaultPath() at first)
  AIWindowRef mMainWindow = nullptr;  // what AIContextSuite gives as the main window (the host itself at first)
  double mMarkWeight = 0.25;          // line width of printer marks in points
};

// One host per process: the suites reach it through Current(). It offers every suite of the interface
// ("SP Basic Suite" through BasicSuite(), "SP Access Suite" 3, "SP Blocks Suite" 2, "AI Unicode String Suite"
// 1009, "AI Menu Suite" 1011, "AI Context Suite" 1010, "AI Document Suite" 1019, "AI Action Manager Suite" 1005,
// "AI Folders Suite" 1005, "AI File Path Suite" 1007), counts every acquisition, call and object, and runs the
// failures planned through Suites(). A plug-in is its PluginMain, loaded from a bundle (PluginBundle) or linked
// into the test; the host sends it messages with the basic suite and its own reference. Main thread only.
//
// In a test:
//   IllustratorHost host;
//   SPPluginRef plugin = host.AddPlugin("Sendric_RU2021", &PluginMain);
//   host.Suites().FailOperation(kAIMenuSuite, 10, {kBadParameterErr});
//   host.OpenDocument(sampleDocumentPath);
//   EXPECT_EQ(host.Startup(plugin), 1);
//   EXPECT_TRUE(host.Leaks().IsEmpty()) << host.Leaks().Describe();
class IllustratorHost {
public:
  // Throws HostFailure kHostInternalErr when another host lives in the process.
  IllustratorHost();
  ~IllustratorHost();
  IllustratorHost(const IllustratorHost&) = delete;
  IllustratorHost& operator=(const IllustratorHost&) = delete;

  // The living host, or null.
  static IllustratorHost* Current();

  const SPBasicSuite& BasicSuite() const;
  SuiteRegistry& Suites() { return mSuites; }
  const SuiteRegistry& Suites() const { return mSuites; }
  HostObjects& Objects() { return mObjects; }
  const HostObjects& Objects() const { return mObjects; }
  HostMenu& Menu() { return mMenu; }
  const HostMenu& Menu() const { return mMenu; }
  HostSettings& Settings() { return mSettings; }

  // The current document: opened from a file (HostDocument::Load's failures pass on), given, or none.
  void OpenDocument(const std::string& inPath);
  void SetDocument(HostDocument inDocument);
  void CloseDocument();
  const HostDocument* Document() const;
  HostDocument* Document();
  bool IsMenuItemEnabled(AIMenuItemHandle inItem) const;

  // Plug-ins. A plug-in's reference stays valid until RemovePlugin.
  SPPluginRef AddPlugin(const std::string& inName, PluginMainProc inEntry);
  void RemovePlugin(SPPluginRef inPlugin);
  bool IsPlugin(SPPluginRef inPlugin) const;
  std::string PluginName(SPPluginRef inPlugin) const;

  // Messages. Each builds the message block, calls PluginMain and returns its result; an exception out of
  // PluginMain is caught and gives kPluginThrewErr (PluginThrew() tells what it was); an unknown plug-in gives
  // kBadParameterErr.
  ASErr Startup(SPPluginRef inPlugin);
  ASErr Shutdown(SPPluginRef inPlugin);
  ASErr MenuGo(SPPluginRef inPlugin, AIMenuItemHandle inItem);
  // Any other caller and selector, with the common message block (followed by a null item, as every message of
  // "AI Menu" is a menu message).
  ASErr Send(SPPluginRef inPlugin, const char* inCaller, const char* inSelector);
  // The text of the last exception that left PluginMain, empty when none did.
  const std::string& PluginThrew() const { return mPluginThrew; }

  // Every play of an action event that reached the action manager (planned failures do not), in order.
  const std::vector<PlayedAction>& PlayedActions() const { return mPlayed; }
  void RecordPlay(PlayedAction inPlay);

  // The text of the last HostFailure that a suite operation turned into its result.
  const std::string& LastFailure() const { return mLastFailure; }
  void SetLastFailure(std::string inText) { mLastFailure = std::move(inText); }

  // Suites held or released too often, and objects still live.
  HostLeaks Leaks() const;

private:
  struct Plugin {
    std::string mName;
    PluginMainProc mEntry;
  };

  ASErr Call(SPPluginRef inPlugin, const char* inCaller, const char* inSelector, SPMessageData& ioMessage);
  Plugin* FindPlugin(SPPluginRef inPlugin) const;
  SPMessageData MakeMessage(SPPluginRef inPlugin) const;

  SuiteRegistry mSuites;
  HostObjects mObjects;
  HostMenu mMenu;
  HostSettings mSettings;
  std::optional<HostDocument> mDocument;
  std::vector<std::unique_ptr<Plugin>> mPlugins;
  std::vector<PlayedAction> mPlayed;
  std::string mPluginThrew;
  std::string mLastFailure;
};

}  // namespace aihost
