// Thread identity from the kernel's thread id.
#include "core/GThread.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

// A forked child's only thread has a new kernel id: forget the parent's.
void GThread::ForgetCachedID() { tCachedID = 0; }

const int GThread::sForgetRegistered = pthread_atfork(nullptr, nullptr, &GThread::ForgetCachedID);

u32 GThread::FetchCurrentThreadID() {
  tCachedID = static_cast<u32>(::syscall(SYS_gettid));
  return tCachedID;
}
