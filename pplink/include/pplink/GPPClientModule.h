// GPPClientModule: the use-counted start and stop of the link's sending side for the plug-in.
#pragma once

class GString;

// Starts the framework, the IPC naming layer and the IPC manager, and registers the module's texts (30050004
// to 30050008 for "enUS"); stops them in the reverse order. Main thread only.
class GPPClientModule {
public:
  // Use count + 1; the call that raises it from 0 starts the framework, the IPC module and the manager and
  // registers the texts. Returns true. A manager that cannot be made (its directory refused or its lock not
  // released: a GException of the link) leaves the module started without one, so that GPPIPCManager::
  // GetInstance gives null and every submission fails until the next first start; GetStartError then tells
  // why. When another step of that start fails, the steps before it are undone, the count stays at 0 and the
  // exception passes on.
  static bool Init();
  // Use count - 1 (never below 0); the call that brings it to 0 releases the manager, then stops the IPC module
  // and the framework.
  static void Terminate();
  // While the module runs without a manager: true, with the error that stopped the manager's start as the user
  // reads it, "<message> (<number>)" in the current language. False, with outText empty, while the module runs
  // with a manager or is not started.
  static bool GetStartError(GString& outText);
};
