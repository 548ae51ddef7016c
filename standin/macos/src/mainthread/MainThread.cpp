// The main-thread test and the queue of calls handed to the main thread.
#include "standin/MainThread.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

namespace standin {
namespace {

// One cross-thread request; it lives on the calling thread's stack, and the main thread writes
// mDone and mError under sMutex.
struct PendingCall {
  void (*mProc)(void*);
  void* mParam;
  bool mDone = false;
  std::exception_ptr mError;
};

std::mutex sMutex;
std::condition_variable sQueued;
std::condition_variable sFinished;
std::deque<PendingCall*> sQueue;
// Called after a request is queued, so a loop that is not waiting inside RunMainThreadCalls can
// learn that work is pending.
void (*sWakeHook)() = nullptr;

}  // namespace

// The main thread is taken to be the one whose thread id equals the process id.
bool IsMainThread() { return static_cast<pid_t>(syscall(SYS_gettid)) == getpid(); }

void PerformOnMainThread(void (*inProc)(void*), void* inParam) {
  if (IsMainThread()) {
    inProc(inParam);
    return;
  }
  PendingCall call{inProc, inParam, false, nullptr};
  void (*wake)() = nullptr;
  {
    std::lock_guard<std::mutex> lock(sMutex);
    sQueue.push_back(&call);
    wake = sWakeHook;
  }
  sQueued.notify_all();
  if (wake != nullptr)
    wake();
  std::unique_lock<std::mutex> lock(sMutex);
  // The caller stays blocked until the main thread sets mDone, which keeps the stack-held call
  // alive while it is used; an exception thrown by inProc is rethrown here.
  sFinished.wait(lock, [&] { return call.mDone; });
  if (call.mError)
    std::rethrow_exception(call.mError);
}

size_t RunMainThreadCalls(std::chrono::milliseconds inWait) {
  if (!IsMainThread())
    return 0;
  std::deque<PendingCall*> calls;
  {
    std::unique_lock<std::mutex> lock(sMutex);
    // Waits at most inWait for work, then takes the whole queue at once, so calls queued while
    // these run are left for the next pass.
    sQueued.wait_for(lock, inWait, [] { return !sQueue.empty(); });
    calls.swap(sQueue);
  }
  for (PendingCall* call : calls) {
    std::exception_ptr error;
    try {
      call->mProc(call->mParam);
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(sMutex);
    call->mError = error;
    call->mDone = true;
  }
  if (!calls.empty())
    sFinished.notify_all();
  return calls.size();
}

void SetMainThreadWakeHook(void (*inHook)()) {
  std::lock_guard<std::mutex> lock(sMutex);
  sWakeHook = inHook;
}

}  // namespace standin
