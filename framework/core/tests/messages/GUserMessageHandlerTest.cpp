// Tests of the user-message job queue and its handler.
#include "core/GUserMessageHandler.h"

#include <chrono>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/GUserMessageJob.h"

namespace {

// Appends "r<name>" to the log when run and "x<name>" when released, then runs its action.
class LoggedJob : public GUserMessageJob {
public:
  // Takes the log by reference, so the log must outlive the job. The fixture's mLog does, because
  // TearDown deletes the handler, and with it any job still queued, before the fixture itself is
  // destroyed.
  LoggedJob(std::string inName, std::string& ioLog, std::function<void()> inAction = {})
      : mName(std::move(inName)), mLog(ioLog), mAction(std::move(inAction)) {}
  void Run() override {
    mLog += "r" + mName;
    if (mAction)
      mAction();
  }
  void Release() override {
    mLog += "x" + mName;
    // Release ends the job's life. Logging before the delete is what lets the tests see, as
    // "x<name>" following "r<name>", that each job was released exactly once after it ran.
    delete this;
  }

private:
  std::string mName;
  std::string& mLog;
  std::function<void()> mAction;
};

class GUserMessageHandlerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Each test gets its own handler instance, so jobs and subscription state never carry over
    // from one test to the next.
    GUserMessageHandler::CreateInstance();
    mHandler = GUserMessageHandler::GetInstance();
  }
  void TearDown() override { GUserMessageHandler::DeleteInstance(); }

  void Idle() { mHandler->Receive(GUserMessageHandler::kIdleSignalID, GEmptyMessage()); }
  bool Subscribed() { return mHandler->IsSubscribed(GUserMessageHandler::kIdleSignalID); }

  GUserMessageHandler* mHandler = nullptr;
  std::string mLog;
};

TEST_F(GUserMessageHandlerTest, StartsUnsubscribedAndAnEmptyQueueUnsubscribes) {
  EXPECT_FALSE(Subscribed());
  mHandler->AddJob(new LoggedJob("a", mLog));
  EXPECT_TRUE(Subscribed());
  mHandler->Receive(99, GEmptyMessage());  // not the idle signal
  EXPECT_EQ(mLog, "");
  EXPECT_TRUE(Subscribed());
  Idle();
  // One idle pass both runs and releases job a, and it unsubscribes once the queue is empty. A
  // second idle pass then finds nothing to do.
  EXPECT_EQ(mLog, "raxa");
  EXPECT_FALSE(Subscribed());
  Idle();  // empty queue: returns at once
  EXPECT_EQ(mLog, "raxa");
}

TEST_F(GUserMessageHandlerTest, RunsJobsInOrderIncludingJobsQueuedByAJob) {
  GUserMessageHandler* handler = mHandler;
  std::string& log = mLog;
  // While it runs, job a queues job c. The expected "raxarbxbrcxc" shows that c goes behind b and
  // that the same idle pass keeps running jobs until the queue is empty.
  mHandler->AddJob(new LoggedJob("a", mLog, [handler, &log] { handler->AddJob(new LoggedJob("c", log)); }));
  mHandler->AddJob(new LoggedJob("b", mLog));
  Idle();
  EXPECT_EQ(mLog, "raxarbxbrcxc");
  EXPECT_FALSE(Subscribed());
}

TEST_F(GUserMessageHandlerTest, SignalDrivesTheQueue) {
  mHandler->AddJob(new LoggedJob("a", mLog));
  GSignal<GEmptyMessage>::GetSignal(GUserMessageHandler::kIdleSignalID)->Send(GEmptyMessage());
  EXPECT_EQ(mLog, "raxa");
  EXPECT_FALSE(Subscribed());
}

TEST_F(GUserMessageHandlerTest, ThrowingJobIsReleasedAndTheRestStayQueued) {
  mHandler->AddJob(new LoggedJob("a", mLog, [] { throw std::runtime_error("job failed"); }));
  mHandler->AddJob(new LoggedJob("b", mLog));
  // The exception leaves Receive. Job a is still released ("raxa"), while b stays queued and the
  // handler stays subscribed.
  EXPECT_THROW(Idle(), std::runtime_error);
  EXPECT_EQ(mLog, "raxa");
  EXPECT_TRUE(Subscribed());
  // The queue's lock is free: another thread can queue a job (bounded wait, so a held lock fails the test).
  GUserMessageHandler* handler = mHandler;
  std::string& log = mLog;
  // std::launch::async runs AddJob on another thread. If the queue's lock were still held, AddJob
  // would block there and wait_for would time out after 30 seconds.
  auto added = std::async(std::launch::async, [handler, &log] { handler->AddJob(new LoggedJob("c", log)); });
  ASSERT_EQ(added.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  Idle();
  EXPECT_EQ(mLog, "raxarbxbrcxc");
}

TEST_F(GUserMessageHandlerTest, DeletingReleasesQueuedJobsLastToFirst) {
  mHandler->AddJob(new LoggedJob("a", mLog));
  mHandler->AddJob(new LoggedJob("b", mLog));
  mHandler->AddJob(new LoggedJob("c", mLog));
  // Jobs still queued at deletion are released without being run, newest first, giving "xcxbxa"
  // for a, b, c.
  GUserMessageHandler::DeleteInstance();
  EXPECT_EQ(GUserMessageHandler::GetInstance(), nullptr);
  EXPECT_EQ(mLog, "xcxbxa");
}

}  // namespace
