// Tests of the default progress centre: nested fractions, the indicator, cancel requests and threads.
#include "core/GDefaultProgressCenter.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/GException.h"
#include "core/GProgressIndicator.h"

namespace {

// Records every value it is asked to show and counts its deletions.
class RecordingIndicator : public GProgressIndicator {
public:
  // outDeleted is optional, and when given, the destructor counts into it.
  RecordingIndicator(i64 inMaximum, int* outDeleted = nullptr) : GProgressIndicator(inMaximum), mDeleted(outDeleted) {}
  ~RecordingIndicator() override {
    if (mDeleted != nullptr)
      ++*mDeleted;
  }
  // Each value the indicator is asked to show is recorded in order.
  void Update(i64 inValue) override { mShown.push_back(inValue); }

  std::vector<i64> mShown;

private:
  int* mDeleted;
};

class GDefaultProgressCenterTest : public ::testing::Test {
protected:
  // Attaches an indicator of maximum 100 at inValue; the centre owns it.
  RecordingIndicator* Attach(i64 inValue) {
    auto* indicator = new RecordingIndicator(100);
    indicator->SetValue(inValue);
    indicator->mShown.clear();
    mCenter.SetIndicator(indicator);
    return indicator;
  }

  GDefaultProgressCenter mCenter;
};

TEST_F(GDefaultProgressCenterTest, NoTaskMeansDone) { EXPECT_DOUBLE_EQ(mCenter.GetFraction(), 1.0); }

TEST_F(GDefaultProgressCenterTest, EndingANestedTaskAdvancesTheIndicator) {
  RecordingIndicator* indicator = Attach(20);
  mCenter.BeginTask(1.0);
  mCenter.BeginTask(0.5);
  // A nested task starts with nothing done, so the fraction is 0.
  EXPECT_DOUBLE_EQ(mCenter.GetFraction(), 0.0);
  mCenter.EndTask();
  // Ending the half-weight task adds 0.5, so the indicator moves to 50 of 100 and shows that value
  // once.
  EXPECT_DOUBLE_EQ(mCenter.GetFraction(), 0.5);
  EXPECT_EQ(indicator->GetValue(), 50);
  EXPECT_EQ(indicator->mShown, std::vector<i64>({50}));
  mCenter.EndTask();  // the outermost task: done
  EXPECT_DOUBLE_EQ(mCenter.GetFraction(), 1.0);
  EXPECT_EQ(indicator->GetValue(), 100);
}

TEST_F(GDefaultProgressCenterTest, ThreeLevelsMultiplyTheirWeights) {
  mCenter.BeginTask(1.0);
  mCenter.BeginTask(0.7);
  mCenter.BeginTask(0.5);
  mCenter.EndTask();
  // Ending the inner task adds 0.5 × 0.7 = 0.35. The next one adds 0.25 × 0.7 = 0.175, giving
  // 0.525.
  EXPECT_NEAR(mCenter.GetFraction(), 0.35, 1e-12);
  mCenter.BeginTask(0.25);
  mCenter.EndTask();
  EXPECT_NEAR(mCenter.GetFraction(), 0.525, 1e-12);
}

TEST_F(GDefaultProgressCenterTest, WeightsBeyondTheWholeCapDoneAtOne) {
  mCenter.BeginTask(1.0);
  for (int i = 0; i < 3; ++i) {
    mCenter.BeginTask(0.5);
    mCenter.EndTask();
  }
  // Three halves add up to 1.5, which is capped at 1.0.
  EXPECT_DOUBLE_EQ(mCenter.GetFraction(), 1.0);
}

TEST_F(GDefaultProgressCenterTest, IndicatorNeverMovesBackwards) {
  RecordingIndicator* indicator = Attach(80);
  mCenter.BeginTask(1.0);
  mCenter.BeginTask(0.5);
  mCenter.EndTask();  // 0.5 of 100 is behind 80
  EXPECT_EQ(indicator->GetValue(), 80);
  EXPECT_TRUE(indicator->mShown.empty());
}

TEST_F(GDefaultProgressCenterTest, SetValueFlagSetsTheIndicatorEvenBackwards) {
  RecordingIndicator* indicator = Attach(80);
  // With this flag the indicator takes the computed value even when it lies behind the current
  // one.
  mCenter.SetSetValue(true);
  mCenter.BeginTask(1.0);
  mCenter.BeginTask(0.5);
  mCenter.EndTask();
  EXPECT_EQ(indicator->GetValue(), 50);
}

TEST_F(GDefaultProgressCenterTest, LargeMaximumIsNotTruncatedTo32Bits) {
  auto* indicator = new RecordingIndicator(i64(1) << 40);
  mCenter.SetIndicator(indicator);
  mCenter.BeginTask(1.0);
  mCenter.BeginTask(0.5);
  mCenter.EndTask();
  // Half of 2^40 is 2^39, which needs 64-bit arithmetic all the way to the indicator.
  EXPECT_EQ(indicator->GetValue(), i64(1) << 39);
}

TEST_F(GDefaultProgressCenterTest, EndTaskWithoutATaskOnlyAdvancesToTheMaximum) {
  RecordingIndicator* indicator = Attach(10);
  EXPECT_NO_THROW(mCenter.EndTask());
  // With an empty stack, EndTask moves the indicator to its maximum and pops nothing.
  EXPECT_EQ(indicator->GetValue(), 100);
  // The stray end took nothing away: a later task still nests normally.
  mCenter.BeginTask(1.0);
  mCenter.BeginTask(0.5);
  mCenter.EndTask();
  EXPECT_DOUBLE_EQ(mCenter.GetFraction(), 0.5);
}

TEST_F(GDefaultProgressCenterTest, CancelIsNoticedOnce) {
  EXPECT_NO_THROW(mCenter.CheckCancel());
  mCenter.Cancel();
  try {
    mCenter.CheckCancel();
    FAIL() << "no GAbortException";
  } catch (const GAbortException& e) {
    // The check that throws also clears the request, so the next check passes.
    EXPECT_EQ(e.GetCode(), 2459u);
  }
  EXPECT_NO_THROW(mCenter.CheckCancel());
}

TEST_F(GDefaultProgressCenterTest, CancelFromAnotherThreadReachesTheCheck) {
  std::thread canceller([this] { mCenter.Cancel(); });
  canceller.join();
  // A request made on another thread is seen by the check after join.
  EXPECT_THROW(mCenter.CheckCancel(), GAbortException);
}

TEST_F(GDefaultProgressCenterTest, ThreadsHaveTheirOwnStacks) {
  mCenter.BeginTask(1.0);
  mCenter.BeginTask(0.5);
  mCenter.EndTask();
  double otherBefore = 0.0;
  double otherAfter = 0.0;
  std::thread other([&] {
    // Each thread has its own stack: this one starts empty (1.0), and its tasks leave the main
    // thread's 0.5 alone.
    otherBefore = mCenter.GetFraction();
    mCenter.EndTask();  // no task on this thread: nothing is popped anywhere
    mCenter.BeginTask(1.0);
    mCenter.BeginTask(0.25);
    mCenter.EndTask();
    otherAfter = mCenter.GetFraction();
    mCenter.EndTask();
  });
  other.join();
  EXPECT_DOUBLE_EQ(otherBefore, 1.0);
  EXPECT_DOUBLE_EQ(otherAfter, 0.25);
  EXPECT_DOUBLE_EQ(mCenter.GetFraction(), 0.5);
}

TEST_F(GDefaultProgressCenterTest, ReplacingAnOwnedIndicatorDeletesIt) {
  int deleted = 0;
  auto* first = new RecordingIndicator(100, &deleted);
  mCenter.SetIndicator(first);
  // Setting the installed indicator again keeps it, and a different one deletes the old one.
  mCenter.SetIndicator(first);  // the same one again stays
  EXPECT_EQ(deleted, 0);
  mCenter.SetIndicator(new RecordingIndicator(100, &deleted));
  EXPECT_EQ(deleted, 1);
  mCenter.ResetIndicator();
  // ResetIndicator keeps the indicator but sets its value to -1, and setting nullptr then deletes
  // it.
  EXPECT_EQ(mCenter.GetIndicator()->GetValue(), -1);
  mCenter.SetIndicator(nullptr);
  EXPECT_EQ(deleted, 2);
  EXPECT_NO_THROW(mCenter.ResetIndicator());
}

TEST(GProgressCenterInstance, SetInstanceHandsBackThePrevious) {
  auto* center = new GDefaultProgressCenter();
  // SetInstance returns whether an instance was installed and which one. The caller takes over the
  // returned centre and deletes it at the end.
  GProgressCenter::Previous none = GProgressCenter::SetInstance(center);
  EXPECT_FALSE(none.mHad);
  EXPECT_EQ(none.mCenter, nullptr);
  EXPECT_EQ(GProgressCenter::GetInstance(), center);
  GProgressCenter::Previous previous = GProgressCenter::SetInstance(nullptr);
  EXPECT_TRUE(previous.mHad);
  EXPECT_EQ(previous.mCenter, center);
  EXPECT_EQ(GProgressCenter::GetInstance(), nullptr);
  delete previous.mCenter;
}

}  // namespace
