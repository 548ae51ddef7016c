// Tests of the idle-time manager's turns on the test clock.
#include "core/GIdleTimeManager.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/GIdleTask.h"
#include "core/GSignal.h"

namespace {

double sNow = 0.0;

// Longer than the turn budget: one turn per served tick.
constexpr double kOneTurn = 0.0625;

double TestClock() { return sNow; }

// Appends its name to the log on every turn and takes inDuration seconds of the test clock; returns false
// once its turns are used up (never, with a negative count), throws when told to.
class ClockedTask : public GIdleTask {
public:
  ClockedTask(char inName, std::string& ioLog, double inDuration = kOneTurn, int inTurns = -1)
      : mName(inName), mLog(ioLog), mDuration(inDuration), mTurnsLeft(inTurns) {}
  bool Run() override {
    mLog += mName;
    mSawBusy = GIdleTimeManager::GetInstance()->IsBusy();
    sNow += mDuration;
    if (mThrow)
      throw std::runtime_error("task failed");
    return mTurnsLeft < 0 || --mTurnsLeft > 0;
  }

  bool mThrow = false;
  bool mSawBusy = false;

private:
  char mName;
  std::string& mLog;
  double mDuration;
  int mTurnsLeft;
};

class GIdleTimeManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    sNow = 1024.0;  // clock values and steps are binary fractions, so sums are exact
    GStopwatch::SetClock(&TestClock);
    GIdleTimeManager::CreateInstance();
    mManager = GIdleTimeManager::GetInstance();
  }
  void TearDown() override {
    GIdleTimeManager::DeleteInstance();
    GStopwatch::SetClock(nullptr);
  }

  // Sends the idle tick inSeconds after the last one.
  void TickAfter(double inSeconds) {
    sNow += inSeconds;
    GSignal<GEmptyMessage>::GetSignal(GIdleTimeManager::kIdleTickSignalID)->Send(GEmptyMessage());
  }
  bool Subscribed() { return mManager->IsSubscribed(GIdleTimeManager::kIdleTickSignalID); }

  GIdleTimeManager* mManager = nullptr;
  std::string mLog;
};

TEST_F(GIdleTimeManagerTest, ListensOnlyWhileItHasTasks) {
  EXPECT_FALSE(Subscribed());
  ClockedTask a('a', mLog);
  mManager->AddTask(&a);
  EXPECT_TRUE(Subscribed());
  mManager->RemoveTask(&a);
  mManager->UpdateSubscription();
  EXPECT_FALSE(Subscribed());
  TickAfter(1.0);
  EXPECT_EQ(mLog, "");
}

TEST_F(GIdleTimeManagerTest, TicksCloserThanAQuarterSecondAreSkipped) {
  ClockedTask a('a', mLog);
  mManager->AddTask(&a);
  TickAfter(0.125);  // 0.125 s after the stopwatch started
  EXPECT_EQ(mLog, "");
  TickAfter(0.125);  // a quarter second: served
  EXPECT_EQ(mLog, "a");
  TickAfter(0.125);  // counted from the start of the served tick's turns: 0.1875 s
  EXPECT_EQ(mLog, "a");
  TickAfter(0.0625);
  EXPECT_EQ(mLog, "aa");
  sNow += 1.0;
  mManager->Receive(99, GEmptyMessage());  // another signal id
  EXPECT_EQ(mLog, "aa");
}

TEST_F(GIdleTimeManagerTest, TurnsGoRoundRobinWithinTheBudget) {
  // Each task takes 0.02 s: turns start at 0, 0.02 and 0.04 s, the fourth would start at 0.06 s.
  ClockedTask a('a', mLog, 0.02);
  ClockedTask b('b', mLog, 0.02);
  ClockedTask c('c', mLog, 0.02);
  ClockedTask d('d', mLog, 0.02);
  mManager->AddTask(&a);
  mManager->AddTask(&b);
  mManager->AddTask(&c);
  mManager->AddTask(&d);
  TickAfter(0.25);
  EXPECT_EQ(mLog, "bcd");  // the index starts at 0, so the first turn goes to the second task
  TickAfter(0.25);
  EXPECT_EQ(mLog, "bcdabc");
}

TEST_F(GIdleTimeManagerTest, AQuickTickStillGivesOneTurnWhenTasksAreSlow) {
  ClockedTask a('a', mLog, 0.3);
  ClockedTask b('b', mLog, 0.3);
  mManager->AddTask(&a);
  mManager->AddTask(&b);
  TickAfter(0.25);
  EXPECT_EQ(mLog, "b");
  TickAfter(0.0);  // 0.3 s since the last served tick began
  EXPECT_EQ(mLog, "ba");
}

TEST_F(GIdleTimeManagerTest, FinishedTaskIsRemovedAndTheLastOneEndsTheSubscription) {
  // Not deleted: the tasks live on the stack of the test, so a deletion would crash here.
  ClockedTask a('a', mLog, 0.0, 1);
  ClockedTask b('b', mLog, 0.0, 3);
  mManager->AddTask(&a);
  mManager->AddTask(&b);
  TickAfter(0.25);  // no clock time passes: turns go on until every task is done
  EXPECT_EQ(mLog, "babb");
  EXPECT_FALSE(Subscribed());
  TickAfter(1.0);
  EXPECT_EQ(mLog, "babb");
  // The stopped stopwatch starts again with a new task.
  ClockedTask c('c', mLog, 0.1);
  mManager->AddTask(&c);
  EXPECT_TRUE(Subscribed());
  TickAfter(0.25);
  EXPECT_EQ(mLog, "babbc");
}

TEST_F(GIdleTimeManagerTest, IndexPastTheEndAfterRemovalsWrapsToTheFirstTask) {
  ClockedTask a('a', mLog);
  ClockedTask b('b', mLog);
  ClockedTask c('c', mLog);
  mManager->AddTask(&a);
  mManager->AddTask(&b);
  mManager->AddTask(&c);
  TickAfter(0.25);
  TickAfter(0.25);
  EXPECT_EQ(mLog, "bc");  // the index is now 2
  mManager->RemoveTask(&b);
  mManager->RemoveTask(&c);  // one task left, the index is past the end
  TickAfter(0.25);
  EXPECT_EQ(mLog, "bca");
}

TEST_F(GIdleTimeManagerTest, NullEntryTakesATurnWithoutRunning) {
  ClockedTask a('a', mLog);
  mManager->AddTask(nullptr);
  mManager->AddTask(&a);
  TickAfter(0.25);
  EXPECT_EQ(mLog, "a");
  TickAfter(0.25);  // the null entry's turn: it runs nothing, and no time passes, so a runs again
  EXPECT_EQ(mLog, "aa");
}

TEST_F(GIdleTimeManagerTest, TaskExceptionReachesTheSenderAndRestoresBusy) {
  ClockedTask a('a', mLog, 0.1);
  ClockedTask b('b', mLog, 0.1);
  b.mThrow = true;
  mManager->AddTask(&a);
  mManager->AddTask(&b);
  EXPECT_FALSE(mManager->IsBusy());
  EXPECT_THROW(TickAfter(0.25), std::runtime_error);
  EXPECT_TRUE(b.mSawBusy);
  EXPECT_FALSE(mManager->IsBusy());
  EXPECT_TRUE(Subscribed());  // b stays registered
  b.mThrow = false;
  TickAfter(0.25);
  EXPECT_EQ(mLog, "ba");
}

TEST_F(GIdleTimeManagerTest, RemovingAnUnregisteredTaskChangesNothing) {
  ClockedTask a('a', mLog);
  ClockedTask b('b', mLog);
  mManager->AddTask(&a);
  mManager->RemoveTask(&b);
  TickAfter(0.25);
  EXPECT_EQ(mLog, "a");
}

TEST_F(GIdleTimeManagerTest, DeletingTheManagerLeavesTheSignalAndTheTasks) {
  ClockedTask a('a', mLog);
  mManager->AddTask(&a);
  GIdleTimeManager::DeleteInstance();
  EXPECT_EQ(GIdleTimeManager::GetInstance(), nullptr);
  TickAfter(1.0);  // nobody listens any more
  EXPECT_EQ(mLog, "");
}

}  // namespace
