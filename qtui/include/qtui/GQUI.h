// GQUI: the toolkit's start and stop inside a host application, and its glue to the host.
#pragma once

#include <QString>
#include <QWidget>

#include "core/GTypes.h"

class GPathName;

// Static operations over process-wide state; main thread only, no locks.
//
// Start and stop. GQUI::Init and GQUI::Terminate are use-counted: the first Init starts the framework, finds or
// makes the one Qt application of the process (sharing it with other plug-ins through GBQCSharedObject's count on
// the object), installs the layout debugger when the preference asks for it, sets the application's look (palette
// of "QListWidget", the default locale without group separators, the style sheet), starts the hover help,
// registers the toolkit's texts, installs its user-message sink (GQUIUserMessage) when no other sink is installed
// and drains the platform's main-thread calls from Qt's event loop; the last
// Terminate undoes it in a fixed order. When a start fails part-way, what it did is undone, the count stays 0 and
// the exception passes on. The application cases of the first Init:
//   - a QApplication carrying a share count (another plug-in's): the toolkit adds its share;
//   - a QApplication without one (the host's own): used, never deleted, no property added;
//   - a QCoreApplication carrying a count n: deleted and replaced by a new application with count n + 1;
//   - a QCoreApplication without a count: left alone; the toolkit runs without widgets (no dialog can be shown);
//   - none: a new application (GQUINativeLookingApplication<QApplication>, argument count 1) with count 1.
// An application that the toolkit made runs this module's code; when Terminate leaves it alive because other users
// still hold shares, the module is kept loaded for the rest of the process (GPlatform::KeepModuleLoaded).
//
// Dialog parent. SetHostWindowProvider gives the host's main window (the plug-in calls it once its menu item
// exists); the toolkit then parents dialogs on a hidden GQUIWidgetWrapper. Every dialog and message box of the
// toolkit takes its parent from GetDialogParent unless its caller gives one.
//
// Host hooks. The host may install five callbacks with SetHostHooks: modal begin and end and modeless begin and end
// (each given the window's id) around every modal loop and modeless window of the toolkit, and activation (window
// id and state: 0 activated, 1 focus lost, 2 shown, 3 hidden). The Call...Hook functions call the installed one, or
// do nothing.
//
// Nothing here makes a widget unless a QApplication exists.
class GQUI {
public:
  // Build-time switches (all on): GetDialogParent prefers the active window; Init sets the application's look;
  // modeless GQUIWindows become tool windows.
  static constexpr bool kDialogParentFromActiveWindow = true;
  static constexpr bool kApplicationLook = true;
  static constexpr bool kToolWindows = true;

  // A function of the host that returns its main window (never kept by the toolkit).
  using HostWindowProvider = void* (*)();
  // A hook given a window's id.
  using WindowHook = void (*)(WId inWindowID);
  // The activation hook: the window's id and its state (kActivated ... kHidden).
  using ActivationHook = void (*)(WId inWindowID, i32 inState);

  // States of the activation hook.
  static constexpr i32 kActivated = 0;
  static constexpr i32 kFocusLost = 1;
  static constexpr i32 kShown = 2;
  static constexpr i32 kHidden = 3;

  // The host's five hooks; a null member is not called.
  struct HostHooks {
    WindowHook mModalBegin = nullptr;
    WindowHook mModalEnd = nullptr;
    WindowHook mModelessBegin = nullptr;
    WindowHook mModelessEnd = nullptr;
    ActivationHook mActivation = nullptr;
  };

  // The file name of the geometry settings in special folder 36.
  static constexpr const char* kGeometryFileName = "UIGeometrySettingsQt5.ini";

  GQUI() = delete;

  // Use-counted start; the first call does the work (see above), later calls only raise the count.
  static void Init();
  // Use-counted stop; the call that brings the count to 0 does the work; the count never goes below 0. The
  // user-message sink that Init installed stays installed.
  static void Terminate();

  // Remembers the provider (null allowed). With a provider it is called once and a new wrapper becomes the dialog
  // parent, replacing (and deleting) the previous one; with null the wrapper is deleted. Without a QApplication no
  // wrapper is made.
  static void SetHostWindowProvider(HostWindowProvider inProvider);
  // The parent for a new dialog: the application's active window when there is one, else the wrapper; null when
  // neither exists (the dialog then has no parent). The argument is not used.
  static QWidget* GetDialogParent(bool inUnused = false);
  // Whether modeless GQUIWindows are tool windows.
  static bool UseToolWindows();
  // outPath := special folder 36 (the plug-in's own folder) + "UIGeometrySettingsQt5.ini"; the bare file name while
  // folder 36 is unset.
  static void GetGeometrySettingsPath(GPathName& outPath);
  // Adds the folder that holds this module's file (special folder -6) to Qt's library paths.
  static void AddPluginLibraryPath();
  // An absolute name unchanged; a relative one taken inside the "Artwork" folder of this module's resources (the
  // "Resources" folder beside the folder that holds the module's file, as in a bundle "X.aip/Contents/MacOS/X.so",
  // "X.aip/Contents/Resources/Artwork"). The result is the absolute file path.
  static QString GetResourceFilePath(const QString& inName);
  // Moves inWidget so that its frame is centred on the screen that holds the mouse cursor.
  static void CenterOnCursorScreen(QWidget* inWidget);

  // Installs the host's hooks (replacing all five at once).
  static void SetHostHooks(const HostHooks& inHooks);
  static void CallModalBeginHook(WId inWindowID);
  static void CallModalEndHook(WId inWindowID);
  static void CallModelessBeginHook(WId inWindowID);
  static void CallModelessEndHook(WId inWindowID);
  static void CallActivationHook(WId inWindowID, i32 inState);

  // Read access for tests and diagnostics: the use count, and the application object the toolkit holds a share
  // on (null when it holds none).
  static u32 GetUseCount();
  static QObject* GetSharedApplication();
  // Whether the application object is a QApplication, so that widgets may be made (a QMessageBox or any other
  // widget over a plain QCoreApplication, or without an application, ends the process).
  static bool HasWidgetApplication();

  // Test access: inHook (null: none) is called before each numbered step of the first start (1 framework,
  // 2 application, 3 layout debugger, 4 look, 5 hover help, 6 texts, 7 user-message sink); an exception from it
  // fails that step.
  static void SetStartHookForTesting(void (*inHook)(u32 inStep));
};
