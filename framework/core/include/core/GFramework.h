// GFramework: the framework's use-counted start and stop.
#pragma once

#include "core/GTypes.h"

// The framework's lifecycle: static functions over a use count guarded by one process-wide recursive mutex;
// there is no instance. Every module that uses the framework pairs one Init with one Terminate on its own
// start and stop; only the Init that raises the count from 0 starts the platform layer, the singletons, the
// built-in string tables and the framework's services, and only the Terminate that brings it back to 0 stops
// them, in a fixed order. A step of the start or stop may itself call Init or Terminate on the same thread.
class GFramework {
public:
  // The signal (GEmptyMessage) sent when the current measurement unit is set.
  static constexpr u32 kUnitChangedSignalID = 105;

  // Raises the use count; the first call starts the framework. Returns true. When a step of the first start
  // throws, what that start had done is undone, the count goes back to 0 and the exception passes on.
  static bool Init();
  // Lowers the use count (never below 0); the call that brings it from 1 to 0 stops the framework, writing the
  // preferences back (a GException from that is swallowed). Every call then trims the pooled allocator fully.
  static void Terminate();
  // Sends signal kUnitChangedSignalID with an empty message to its receivers, synchronously; the signal is
  // made when missing.
  static void SendUnitChanged();

  // Test access: the use count.
  static i32 GetUseCountForTesting();
  // Test access: inHook (null: none) is called before each numbered step of the first start (1 to 8, the
  // singletons and the string tables counted as steps 4 and 5); an exception from it fails that step.
  static void SetStartHookForTesting(void (*inHook)(u32 inStep));

private:
  // Steps 4 and 5 of the first start and step 10 of the last stop. The log settings, which read the switch file,
  // are made at the end of step 5, so that a switch file they ignore is named with the framework's own reason.
  static void InstallSingletons();
  static void RegisterStringTables();
  static void UninstallSingletons();
  // The last stop (inLastStop true), or the undoing of a first start that failed after entering step
  // inReached: only the parts of the steps entered are stopped, and the preferences and the special-folder
  // cache, which no start step touches, are left alone.
  static void Stop(u32 inReached, bool inLastStop);
};
