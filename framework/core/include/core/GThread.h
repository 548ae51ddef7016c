// Thread identity.
#pragma once

#include "core/GTypes.h"

class GThread {
public:
  // The calling thread's 32-bit id: the kernel thread id, unique among live threads of the system. Asked of
  // the kernel on a thread's first call; later calls read the thread's copy.
  static u32 GetCurrentThreadID() {
    const u32 id = tCachedID;
    return id != 0 ? id : FetchCurrentThreadID();
  }

private:
  // Asks the kernel for the calling thread's id and keeps it in tCachedID (beside the platform's other calls).
  static u32 FetchCurrentThreadID();
  // Clears tCachedID in a forked child (registered with the C library at static initialisation).
  static void ForgetCachedID();
  static const int sForgetRegistered;

  // The calling thread's id once asked, else 0; a forked child's only thread starts again from 0, since its
  // kernel id is new. Constant-initialised, so that reading it needs no per-thread initialisation call.
  static inline thread_local u32 tCachedID = 0;
};
