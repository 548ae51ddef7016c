// Tests of GStopwatch on the test clock, and of the system clock's direction.
#include "core/GStopwatch.h"

#include <gtest/gtest.h>

namespace {

// The clock the tests move by hand. SetUp puts it at 100, so elapsed times are differences from a
// nonzero start.
double sNow = 0.0;

double TestClock() { return sNow; }

class GStopwatchTest : public ::testing::Test {
protected:
  // Installs the hand clock for each test; TearDown hands SetClock null again.
  void SetUp() override {
    sNow = 100.0;
    GStopwatch::SetClock(&TestClock);
  }
  void TearDown() override { GStopwatch::SetClock(nullptr); }
};

TEST_F(GStopwatchTest, AddsUpRunningIntervals) {
  GStopwatch watch;
  EXPECT_FALSE(watch.IsRunning());
  EXPECT_DOUBLE_EQ(watch.GetElapsed(), 0.0);
  watch.Start();
  sNow += 2.0;
  watch.Stop();
  sNow += 5.0;  // stopped: not counted
  EXPECT_DOUBLE_EQ(watch.GetElapsed(), 2.0);
  watch.Start();
  sNow += 1.0;
  EXPECT_DOUBLE_EQ(watch.GetElapsed(), 3.0);
  EXPECT_TRUE(watch.IsRunning());
}

// A second Start and a second Stop leave the total as it was: one second plus one second after the
// first start gives 2.
TEST_F(GStopwatchTest, StartWhileRunningAndStopWhileStoppedChangeNothing) {
  GStopwatch watch;
  watch.Stop();
  EXPECT_DOUBLE_EQ(watch.GetElapsed(), 0.0);
  watch.Start();
  sNow += 1.0;
  watch.Start();  // keeps the first start
  sNow += 1.0;
  watch.Stop();
  watch.Stop();
  EXPECT_DOUBLE_EQ(watch.GetElapsed(), 2.0);
}

TEST_F(GStopwatchTest, RestartGoesBackToZeroAndKeepsRunning) {
  GStopwatch watch;
  watch.Start();
  sNow += 4.0;
  watch.Restart();
  EXPECT_TRUE(watch.IsRunning());
  EXPECT_DOUBLE_EQ(watch.GetElapsed(), 0.0);
  sNow += 0.5;
  EXPECT_DOUBLE_EQ(watch.GetElapsed(), 0.5);
}

// Only checks that the value is positive and does not decrease between two reads; equal reads
// pass.
TEST(GStopwatchSystemClock, NeverGoesBack) {
  const double first = GStopwatch::GetCurrentTime();
  const double second = GStopwatch::GetCurrentTime();
  EXPECT_GT(first, 0.0);
  EXPECT_GE(second, first);
}

}  // namespace
