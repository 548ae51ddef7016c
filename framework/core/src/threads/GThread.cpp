// Thread identity from the kernel's thread id.
#include "core/GThread.h"

#include <sys/syscall.h>
#include <unistd.h>

u32 GThread::GetCurrentThreadID() {
  thread_local const u32 tid = static_cast<u32>(::syscall(SYS_gettid));
  return tid;
}
