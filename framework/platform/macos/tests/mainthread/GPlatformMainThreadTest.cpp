// Tests of calls carried to the main thread.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/GPlatform.h"
#include "standin/MainThread.h"
#include "standin/ObjectRuntime.h"
#include "testing/WaitUntil.h"

namespace {

struct Record {
  pid_t tid = 0;
};

// On the main thread the kernel thread id equals the process id, which is how these tests tell the
// main thread apart from others.
void RecordTid(void* inRecord) { static_cast<Record*>(inRecord)->tid = static_cast<pid_t>(syscall(SYS_gettid)); }

// Calls RunOnMainThread from a worker while this (main) thread drains the queue, for at most 10 seconds;
// true when the worker saw the call done when it returned.
bool CallFromWorker(Record& outRecord) {
  std::atomic<bool> done{false};
  bool ranBeforeReturn = false;
  // The worker stays in RunOnMainThread until the main thread has run the call, so ranBeforeReturn
  // shows the call was finished before the worker returned.
  std::thread worker([&] {
    GPlatform::RunOnMainThread(&RecordTid, &outRecord);
    ranBeforeReturn = outRecord.tid != 0;
    done = true;
  });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Queued calls run only while this thread drains them, in slices of 50 ms, until the worker is
  // done or the deadline passes.
  while (!done && std::chrono::steady_clock::now() < deadline)
    standin::RunMainThreadCalls(std::chrono::milliseconds(50));
  if (!done)
    std::abort();  // the worker would wait forever
  worker.join();
  return ranBeforeReturn;
}

// On the main thread the call runs at once, so the queue stays empty.
TEST(GPlatformRunOnMainThread, RunsInlineOnTheMainThread) {
  Record record;
  GPlatform::RunOnMainThread(&RecordTid, &record);
  EXPECT_EQ(getpid(), record.tid);
  EXPECT_EQ(0u, standin::RunMainThreadCalls(std::chrono::milliseconds(0))) << "nothing was queued";
}

TEST(GPlatformRunOnMainThread, WorkerCallRunsOnTheMainThreadAndReturnsAfterIt) {
  Record record;
  EXPECT_TRUE(CallFromWorker(record));
  EXPECT_EQ(getpid(), record.tid);
  EXPECT_NE(nullptr, standin::ClassFromString("RemoteProcedure")) << "the carrier class is made at run time";
}

std::atomic<int> gWakes{0};
std::atomic<pid_t> gWakeTid{0};

void CountWake() {
  gWakeTid = static_cast<pid_t>(syscall(SYS_gettid));
  ++gWakes;
}

// The wake hook runs once, on the worker that hands the call over. Only RunMainThreadCalls on the
// main thread runs the queued call; called from another thread it runs nothing.
TEST(GPlatformRunOnMainThread, WakeHookRunsOnTheHandingThreadAndTheMainThreadRunsTheCall) {
  gWakes = 0;
  GPlatform::SetMainThreadWakeHook(&CountWake);
  Record record;
  std::atomic<bool> done{false};
  std::atomic<pid_t> workerTid{0};
  std::thread worker([&] {
    workerTid = static_cast<pid_t>(syscall(SYS_gettid));
    GPlatform::RunOnMainThread(&RecordTid, &record);
    done = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  EXPECT_TRUE(testsupport::WaitUntil([] { return gWakes > 0; }));
  EXPECT_EQ(gWakes, 1) << "one wake for the one call";
  EXPECT_EQ(gWakeTid, workerTid);
  u32 ran = 0;
  while (!done && std::chrono::steady_clock::now() < deadline)
    ran += GPlatform::RunMainThreadCalls();
  GPlatform::SetMainThreadWakeHook(nullptr);
  if (!done)
    std::abort();  // the worker would wait forever
  worker.join();
  EXPECT_EQ(ran, 1u);
  EXPECT_EQ(record.tid, getpid());
  u32 elsewhere = 99;
  std::thread([&] { elsewhere = GPlatform::RunMainThreadCalls(); }).join();
  EXPECT_EQ(elsewhere, 0u) << "another thread runs nothing";
}

// In a fresh process: with "RemoteProcedure" taken, the carrier class gets the first free suffix.
TEST(GPlatformRunOnMainThreadDeathTest, TakenClassNameGetsASuffix) {
  // The threadsafe style runs the death test in a freshly started copy of the test binary, so the
  // class registered there does not stay in this process. The carrier class must then take the
  // suffix _1, and no _2 may be made.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        standin::RuntimeClass* taken =
            standin::AllocateClassPair(standin::ClassFromString("NSObject"), "RemoteProcedure");
        standin::RegisterClassPair(taken);
        Record record;
        bool ok = taken != nullptr && CallFromWorker(record) && record.tid == getpid() &&
                  standin::ClassFromString("RemoteProcedure_1") != nullptr &&
                  standin::ClassFromString("RemoteProcedure_2") == nullptr;
        std::exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
