// The process's main thread and the queue of calls that other threads hand to it.
#pragma once

#include <chrono>
#include <cstddef>

namespace standin {

// Whether the calling thread is the process's first thread (the one the preemptive-task test says is not
// preemptive).
bool IsMainThread();

// Runs inProc(inParam) on the main thread and returns after it has run: at once when called on the main
// thread, else by queuing the call and waiting until the main thread has drained it. An exception thrown by
// inProc reaches the caller. A thread that the main thread waits for must not call this: it would never return.
void PerformOnMainThread(void (*inProc)(void*), void* inParam);

// Runs the queued calls on the main thread: waits at most inWait for a first one, then runs every call queued
// so far; returns how many ran. Called on any other thread it runs nothing and returns 0.
size_t RunMainThreadCalls(std::chrono::milliseconds inWait);

// Sets the function called (on the queuing thread) each time a call is queued, so that an event loop can wake
// up and drain the queue; null removes it.
void SetMainThreadWakeHook(void (*inHook)());

}  // namespace standin
