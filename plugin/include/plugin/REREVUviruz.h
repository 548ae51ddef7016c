// REREVUviruz: the plug-in's entry glue: the messages of the host, the start-up and shutdown of everything the
// plug-in runs, its menu item and the menu command.
#pragma once

#include "core/GTypes.h"
#include "core/GUnits.h"
#include "illustrator/PluginEntry.h"

// Static handlers over process-wide state (no instances); every call comes from the host's main thread, inside
// PluginMain. No exception leaves Main: a start-up or shutdown that throws gives 1, a menu command that throws
// shows the failure through the installed user-message sink and gives 0.
//
// Start-up ("SP Interface"/"Startup"), in this order: the plug-in's library kept loaded for the rest of the process
// (the framework's pooled allocator, made when the library is loaded, lives for the process and is its
// new-handler); the framework; the product identity (removed again at the
// end of the call, its string ids staying); special folder 22 := the base folder (the parent of the parent of the
// module's file, the bundle's "Contents") + "Resources/Strings"; special folder 36 := special folder 35 +
// "Sendric_RU2021_Illustrator", made owner-only with its parents when missing; "SendricPlugins.pref" in it (made
// owner-only when missing) registered in UTF-16 at level -3; the bundle's defaults file
// "Resources/Sendric_RU2021Defaults.prefs" at the defaults level (-4: the package password's protected form);
// the IPC module; StartUI; the save-as action; a reference on the plug-in itself through the access suite; the
// menu item; the host window as the toolkit's dialog parent. A start-up that fails stops what it had started, in
// reverse, before it gives 1, so that the host can unload the plug-in safely.
//
// Shutdown ("SP Interface"/"Shutdown"): the reference given back, the save-as action deleted, StopUI, the IPC
// module and the framework stopped (which writes the preferences back). Gives the access suite's acquisition
// result.
class REREVUviruz {
public:
  // The menu item and what the host is told about it.
  static constexpr const char* kMenuItemName = "SaveAsVouchwellPDF";
  static constexpr const char* kMenuGroup = "Save For";
  static constexpr i32 kMenuItemOptions = 0;
  static constexpr i32 kAutoEnableAction = 1;
  static constexpr i32 kIfDocumentOpenMask = 0x40;
  static constexpr i16 kCommandKey = 'E';
  static constexpr i16 kCommandKeyModifiers = 6;

  // The plug-in's folders and files.
  static constexpr const char* kPrefsFolderName = "Sendric_RU2021_Illustrator";
  static constexpr const char* kQtLibraryFolderName = "QtLibs";

  REREVUviruz() = delete;

  // The dispatch of PluginMain: the basic suite taken from the message first (GAIHostSuites, through which every
  // suite of the plug-in is acquired), then
  //   "SP Interface"/"Startup"  -> Startup (0 or 1)
  //   "SP Interface"/"Shutdown" -> Shutdown
  //   "AI Menu"/"AI Go"         -> OnMenuGo (0)
  //   anything else             -> 0
  static ASErr Main(const char* inCaller, const char* inSelector, void* inMessage) noexcept;

  static ASErr Startup(const SPMessageData& inMessage);
  static ASErr Shutdown(const SPMessageData& inMessage);
  // Adds the menu item "SaveAsVouchwellPDF" to "Save For" with the save-as action's menu text, enabled while a
  // document is open, command key 'E' with modifiers 6. The blocks, Unicode string and menu suites are acquired in
  // that order and released in reverse; the first failing acquisition or call gives its code.
  static ASErr AddMenuItem(const SPMessageData& inMessage);
  // Runs the export dialog for the plug-in's own item (another item returns at once): the document's ruler unit
  // becomes the current unit, then the feature set, the save-as tool and the dialog live for the call. Gives 0.
  static ASErr OnMenuGo(const AIMenuMessage& inMessage);
  // The host application's window through the context suite; null when the suite or the call fails.
  static void* GetHostWindow();

  // Use-counted: the call that raises the count from 0 adds the base folder's "QtLibs" to Qt's library paths,
  // starts the toolkit and the plug-in module and installs the plug-in's user-message sink; the call that brings
  // it from 1 to 0 removes the sink and stops the module and the toolkit. A start that throws undoes itself and
  // leaves the count at 0.
  static void StartUI();
  static void StopUI();

  // The framework unit of a host ruler unit code: 1 inch, 2 centimetre, 3 point, 4 pica, 5 millimetre, any other
  // code point.
  static GUnit UnitOfRulerCode(i16 inCode);

  // The plug-in's menu item (null until it is added).
  static AIMenuItemHandle GetMenuItem();
  // Test access: the user interface's use count.
  static u32 GetUIUseCountForTesting();
};
