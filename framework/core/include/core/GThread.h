// Thread identity.
#pragma once

#include "core/GTypes.h"

class GThread {
public:
  // The calling thread's 32-bit id: the kernel thread id, unique among live threads of the system.
  static u32 GetCurrentThreadID();
};
