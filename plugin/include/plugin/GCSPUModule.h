// GCSPUModule: the start and stop of what the plug-in's export needs besides the Qt toolkit.
#pragma once

#include "core/GTypes.h"

class GCSPUTranslators;

// Use-counted, static state only; main thread only. Only the Init that raises the count from 0 starts, in this
// order, the framework, the Printer Processor client, the temporary-path registry, the translators and the
// built-in message texts (for "enUS"); only the Terminate that brings it from 1 to 0 deletes the translators and
// stops the registry, the client and the framework. The registered texts stay until the framework's string
// tables go.
class GCSPUModule {
public:
  GCSPUModule() = delete;

  // Raises the use count; the first call starts. When a step of that start throws, the steps before it are
  // undone, the count goes back to 0 and the exception passes on.
  static void Init();
  // Lowers the use count (never below 0); the call that brings it from 1 to 0 stops.
  static void Terminate();

  // The translators while started, else null.
  static GCSPUTranslators* GetTranslators();

  // Test access: the use count.
  static u32 GetUseCountForTesting();
  // Test access: inHook (null: none) is called before each step of the first start (1 the framework to 5 the
  // message texts); an exception from it fails that step.
  static void SetStartHookForTesting(void (*inHook)(u32 inStep));
};
