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

struct PendingCall {
  void (*mProc)(void*);
  void* mParam;
  bool mDone = false;
  std::exception_ptr mError;
};

std::mutex gMutex;
std::condition_variable gQueued;
std::condition_variable gFinished;
std::deque<PendingCall*> gQueue;
void (*gWakeHook)() = nullptr;

}  // namespace

bool IsMainThread() {
  return static_cast<pid_t>(syscall(SYS_gettid)) == getpid();
}

void PerformOnMainThread(void (*inProc)(void*), void* inParam) {
  if (IsMainThread()) {
    inProc(inParam);
    return;
  }
  PendingCall call{inProc, inParam, false, nullptr};
  void (*wake)() = nullptr;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    gQueue.push_back(&call);
    wake = gWakeHook;
  }
  gQueued.notify_all();
  if (wake != nullptr)
    wake();
  std::unique_lock<std::mutex> lock(gMutex);
  gFinished.wait(lock, [&] { return call.mDone; });
  if (call.mError)
    std::rethrow_exception(call.mError);
}

size_t RunMainThreadCalls(std::chrono::milliseconds inWait) {
  if (!IsMainThread())
    return 0;
  std::deque<PendingCall*> calls;
  {
    std::unique_lock<std::mutex> lock(gMutex);
    gQueued.wait_for(lock, inWait, [] { return !gQueue.empty(); });
    calls.swap(gQueue);
  }
  for (PendingCall* call : calls) {
    std::exception_ptr error;
    try {
      call->mProc(call->mParam);
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(gMutex);
    call->mError = error;
    call->mDone = true;
  }
  if (!calls.empty())
    gFinished.notify_all();
  return calls.size();
}

void SetMainThreadWakeHook(void (*inHook)()) {
  std::lock_guard<std::mutex> lock(gMutex);
  gWakeHook = inHook;
}

}  // namespace standin
