// Tests of the main-thread queue and the object runtime's classes.
#include "standin/MainThread.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "standin/ObjectRuntime.h"

namespace {

// Kernel thread id of the caller. For the process's first thread it equals getpid(), which is how
// the tests tell where a callback ran.
pid_t CurrentTid() { return static_cast<pid_t>(syscall(SYS_gettid)); }

// Callback in the plain function and void* form that PerformOnMainThread takes. It writes the id
// of the thread it runs on into the pid_t behind inTid.
void RecordTid(void* inTid) { *static_cast<pid_t*>(inTid) = CurrentTid(); }

// Runs inWork on a worker thread while this (main) thread drains the queue; at most 10 seconds.
template <typename Work>
void WithWorker(Work inWork) {
  // Atomic because the worker writes it while this thread reads it in the loop.
  std::atomic<bool> done{false};
  std::thread worker([&] {
    inWork();
    done = true;
  });
  // The deadline bounds the loop if the work never finishes. join still waits for the worker, and
  // the assertion below then fails the test.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Each call serves queued calls for up to 50 ms, so a worker blocked in PerformOnMainThread is
  // answered while this thread waits.
  while (!done && std::chrono::steady_clock::now() < deadline)
    standin::RunMainThreadCalls(std::chrono::milliseconds(50));
  worker.join();
  ASSERT_TRUE(done.load());
}

// The test body is expected to count as the main thread, and a freshly started thread not.
TEST(MainThread, TestsRunOnTheMainThread) {
  EXPECT_TRUE(standin::IsMainThread());
  bool onWorker = true;
  std::thread([&] { onWorker = standin::IsMainThread(); }).join();
  EXPECT_FALSE(onWorker);
}

TEST(MainThread, CallOnTheMainThreadRunsAtOnce) {
  pid_t tid = 0;
  // Called from the main thread, the callback runs before PerformOnMainThread returns, with
  // nothing draining the queue.
  standin::PerformOnMainThread(&RecordTid, &tid);
  EXPECT_EQ(getpid(), tid);
}

TEST(MainThread, WorkerCallRunsOnTheMainThreadAndReturnsAfterIt) {
  pid_t tid = 0;
  bool ranBeforeReturn = false;
  // ranBeforeReturn is set right after the call returns, so it shows that the worker was held
  // until the main thread had run the callback.
  WithWorker([&] {
    standin::PerformOnMainThread(&RecordTid, &tid);
    ranBeforeReturn = tid != 0;
  });
  EXPECT_EQ(getpid(), tid);
  EXPECT_TRUE(ranBeforeReturn);
}

TEST(MainThread, DrainingFromAWorkerRunsNothing) {
  size_t ran = 1;
  // Draining from a thread other than the main one runs no calls and returns 0. ran starts at 1,
  // so a missing write would also show.
  std::thread([&] { ran = standin::RunMainThreadCalls(std::chrono::milliseconds(0)); }).join();
  EXPECT_EQ(0u, ran);
}

TEST(MainThread, ExceptionReachesTheCaller) {
  bool caught = false;
  WithWorker([&] {
    try {
      // The exception is thrown on the main thread while it drains the queue, and it is expected
      // to surface from PerformOnMainThread on the worker.
      standin::PerformOnMainThread([](void*) { throw std::runtime_error("x"); }, nullptr);
    } catch (const std::runtime_error&) {
      caught = true;
    }
  });
  EXPECT_TRUE(caught);
}

// A global, because a captureless lambda used as the hook cannot reach locals.
std::atomic<int> sWakes{0};

TEST(MainThread, WakeHookIsCalledForEachQueuedCall) {
  sWakes = 0;
  standin::SetMainThreadWakeHook([] { ++sWakes; });
  pid_t tid = 0;
  WithWorker([&] { standin::PerformOnMainThread(&RecordTid, &tid); });
  // The hook is cleared before the check so that no later test counts. One queued call must give
  // exactly one wake.
  standin::SetMainThreadWakeHook(nullptr);
  EXPECT_EQ(1, sWakes.load());
}

// Method body for the runtime test class. It adds one to the int ivar named mCount of the
// receiver.
void AddOne(standin::RuntimeObject* inSelf) { ++*static_cast<int*>(standin::IvarAddress(inSelf, "mCount")); }

// A name is reserved from the moment its class pair is allocated, but it is found by name only
// after RegisterClassPair. A null superclass is refused.
TEST(ObjectRuntime, ClassNamesAreTakenOnce) {
  standin::RuntimeClass* root = standin::ClassFromString("NSObject");
  ASSERT_NE(nullptr, root);
  standin::RuntimeClass* made = standin::AllocateClassPair(root, "RuntimeTestClass");
  ASSERT_NE(nullptr, made);
  EXPECT_EQ(nullptr, standin::ClassFromString("RuntimeTestClass")) << "not visible before it is registered";
  EXPECT_EQ(nullptr, standin::AllocateClassPair(root, "RuntimeTestClass")) << "the name is being built";
  standin::RegisterClassPair(made);
  EXPECT_EQ(made, standin::ClassFromString("RuntimeTestClass"));
  EXPECT_STREQ("RuntimeTestClass", standin::ClassGetName(made));
  EXPECT_EQ(nullptr, standin::AllocateClassPair(nullptr, "RuntimeTestOrphan"));
}

TEST(ObjectRuntime, IvarsAndMethodsOfAnObject) {
  standin::RuntimeClass* made = standin::AllocateClassPair(standin::ClassFromString("NSObject"), "RuntimeCounter");
  ASSERT_NE(nullptr, made);
  // The fourth argument is a log2 alignment: 0 gives 1 byte, and 3 gives 2^3 = 8 bytes, which the
  // modulo-8 check of mCount's address verifies.
  ASSERT_TRUE(standin::AddIvar(made, "mFlag", 1, 0, "c"));
  ASSERT_TRUE(standin::AddIvar(made, "mCount", sizeof(int), 3, "i"));
  // Duplicate ivar or method names are refused, and so is any ivar added once the class is
  // registered.
  EXPECT_FALSE(standin::AddIvar(made, "mCount", sizeof(int), 3, "i"));
  ASSERT_TRUE(standin::AddMethod(made, "Execute", &AddOne, "v@:"));
  EXPECT_FALSE(standin::AddMethod(made, "Execute", &AddOne, "v@:"));
  standin::RegisterClassPair(made);
  EXPECT_FALSE(standin::AddIvar(made, "mLate", 8, 3, "@"));

  // A new instance starts with its ivars zeroed, as the check of mCount shows.
  standin::RuntimeObject* object = standin::CreateInstance(made);
  auto* count = static_cast<int*>(standin::IvarAddress(object, "mCount"));
  ASSERT_NE(nullptr, count);
  EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(count) % 8) << "aligned as asked";
  EXPECT_EQ(0, *count);
  EXPECT_EQ(nullptr, standin::IvarAddress(object, "mMissing"));
  // Execute runs once from the main thread and once from a worker through the queue, hence a count
  // of 2. An unknown selector returns false.
  EXPECT_TRUE(standin::PerformSelectorOnMainThread(object, "Execute"));
  WithWorker([&] { EXPECT_TRUE(standin::PerformSelectorOnMainThread(object, "Execute")); });
  EXPECT_EQ(2, *count);
  EXPECT_FALSE(standin::PerformSelectorOnMainThread(object, "Missing"));
  standin::ReleaseInstance(object);
}

}  // namespace
