// Thread identity from the kernel's thread id.
#include "core/GThread.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The calling thread's id, asked of the kernel once per thread; 0 until then.
thread_local u32 tCachedID = 0;

// A forked child's only thread has a new kernel id: forget the parent's.
void ForgetCachedID() { tCachedID = 0; }

[[maybe_unused]] const int sAtForkRegistered = pthread_atfork(nullptr, nullptr, &ForgetCachedID);

}  // namespace

u32 GThread::GetCurrentThreadID() {
  if (tCachedID == 0) {
    tCachedID = static_cast<u32>(::syscall(SYS_gettid));
  }
  return tCachedID;
}
