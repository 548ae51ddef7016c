// Tests of subjects and observers.
#include "core/GSubjectT.h"

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/GObserverT.h"

namespace {

// Opens the base's observer list and suspend count to the tests; IsWalked is true while a
// notification walk has iterators registered on the list, and the tests expect it false after
// every Notify returns, whether the walk ended normally or by a throw.
class Subject : public GSubjectT<> {
public:
  i32 ObserverCount() const { return mObservers.mCount; }
  bool IsWalked() const { return mObservers.mIterators != nullptr; }
  // Sets the suspend count outright; the tests show that a count of 1 drops every notification and
  // 0 lets them through again.
  void Suspend(i32 inCount) { mSuspendCount = inCount; }
};

// Logs its name (and the code, when there is one) and then runs its action, if any.
class Watcher : public GObserverT<> {
public:
  // The log is held by reference, so it must outlive the watcher; the watchers of a fixture share
  // one log, which records the order of their calls.
  Watcher(std::string inName, std::string& ioLog) : mName(std::move(inName)), mLog(ioLog) {}
  void Update(GSubjectT<>* inSubject) override {
    mLog += mName;
    Act();
  }
  // Appends the code in decimal right after the name, so B notified with 12 writes "B12".
  void Update(GSubjectT<>* inSubject, int inCode) override {
    mLog += mName + std::to_string(inCode);
    Act();
  }
  i32 SubjectCount() const { return mSubjects.mCount; }

  std::function<void()> mAction;

private:
  void Act() {
    if (mAction) {
      // The action is moved out and cleared before it runs, so each assigned action runs at most
      // once, even if it notifies again or throws, and the running copy stays alive if it assigns
      // a new one.
      std::function<void()> action = std::move(mAction);  // once
      mAction = nullptr;
      action();
    }
  }
  std::string mName;
  std::string& mLog;
};

// Overrides only the update without a code.
class PlainWatcher : public GObserverT<> {
public:
  // The tests expect a notify with a code to reach this class through this one override, once,
  // with the subject passed.
  void Update(GSubjectT<>* inSubject) override {
    ++mCalls;
    mLast = inSubject;
  }
  int mCalls = 0;
  GSubjectT<>* mLast = nullptr;
};

// mLog is declared before the watchers so it exists when they bind their references to it.
class GSubjectTest : public ::testing::Test {
protected:
  // A, B, C, D attached with priorities 0, 5, 0, 5.
  void AttachFour() {
    mSubject.Attach(&mA, 0);
    mSubject.Attach(&mB, 5);
    mSubject.Attach(&mC, 0);
    mSubject.Attach(&mD, 5);
  }
  std::string Notified() {
    mLog.clear();
    mSubject.Notify();
    return mLog;
  }

  std::string mLog;
  Subject mSubject;
  Watcher mA{"A", mLog}, mB{"B", mLog}, mC{"C", mLog}, mD{"D", mLog}, mE{"E", mLog};
};

// Priority 5 goes before 0 and equal priorities keep attachment order, giving B, D, A, C;
// attaching A again at 0 neither moves nor doubles it, while 9 moves it to the front and -1 puts
// it behind C.
TEST_F(GSubjectTest, HigherPrioritiesFirstAndEqualOnesInAttachmentOrder) {
  AttachFour();
  EXPECT_EQ(Notified(), "BDAC");
  mSubject.Attach(&mA, 0);  // same priority: keeps its place
  EXPECT_EQ(Notified(), "BDAC");
  EXPECT_EQ(mA.SubjectCount(), 1);
  mSubject.Attach(&mA, 9);
  EXPECT_EQ(Notified(), "ABDC");
  mSubject.Attach(&mA, -1);
  EXPECT_EQ(Notified(), "BDCA");
}

// The plain watcher sits at priority 1, between D and A, but writes nothing to the log, so only
// its count and last subject show its call.
TEST_F(GSubjectTest, NotifyWithACodeReachesBothKindsOfObserver) {
  AttachFour();
  PlainWatcher plain;
  mSubject.Attach(&plain, 1);
  mSubject.Notify(12);
  EXPECT_EQ(mLog, "B12D12A12C12");
  EXPECT_EQ(plain.mCalls, 1);
  EXPECT_EQ(plain.mLast, &mSubject);
}

// Changes made by the first observer notified (B) while the walk over B, D, A, C runs.
struct DuringNotifyCase {
  const char* name;
  std::function<void(Subject&, Watcher& a, Watcher& b, Watcher& c, Watcher& d, Watcher& e)> change;
  const char* firstWalk;
  const char* secondWalk;
};
void PrintTo(const DuringNotifyCase& inCase, std::ostream* ioOut) { *ioOut << inCase.name; }

class GSubjectDuringNotifyTest : public GSubjectTest, public ::testing::WithParamInterface<DuringNotifyCase> {};

// B is first in the walk, so its action runs right after "B1" is logged and before D is reached.
TEST_P(GSubjectDuringNotifyTest, WalkFollowsTheChanges) {
  const DuringNotifyCase& param = GetParam();
  AttachFour();
  mB.mAction = [&] { param.change(mSubject, mA, mB, mC, mD, mE); };
  mLog.clear();
  mSubject.Notify(1);
  EXPECT_EQ(mLog, param.firstWalk);
  EXPECT_FALSE(mSubject.IsWalked());
  EXPECT_EQ(Notified(), param.secondWalk);
}

// A change behind the walk's position is seen by it and one in front is not: E attached at 0 lands
// behind C and is called, E at 9 lands ahead of B and waits, and C moved to 9 is passed over this
// time and comes first in the second walk.
INSTANTIATE_TEST_SUITE_P(
    Changes, GSubjectDuringNotifyTest,
    ::testing::Values(
        DuringNotifyCase{"DetachingItselfLeavesTheOthers",
                         [](Subject& s, Watcher&, Watcher& b, Watcher&, Watcher&, Watcher&) { s.Detach(&b); },
                         "B1D1A1C1", "DAC"},
        DuringNotifyCase{"DetachingTheNextSkipsIt",
                         [](Subject& s, Watcher&, Watcher&, Watcher&, Watcher& d, Watcher&) { s.Detach(&d); }, "B1A1C1",
                         "BAC"},
        DuringNotifyCase{"AttachingBehindIsCalledInTheSameWalk",
                         [](Subject& s, Watcher&, Watcher&, Watcher&, Watcher&, Watcher& e) { s.Attach(&e, 0); },
                         "B1D1A1C1E1", "BDACE"},
        DuringNotifyCase{"AttachingInFrontWaitsForTheNextWalk",
                         [](Subject& s, Watcher&, Watcher&, Watcher&, Watcher&, Watcher& e) { s.Attach(&e, 9); },
                         "B1D1A1C1", "EBDAC"},
        DuringNotifyCase{"MovingALaterOneToTheFrontSkipsItThisTime",
                         [](Subject& s, Watcher&, Watcher&, Watcher& c, Watcher&, Watcher&) { s.Attach(&c, 9); },
                         "B1D1A1", "CBDA"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GSubjectTest, ThrowingObserverEndsTheWalk) {
  AttachFour();
  // D throws after logging itself, so A and C are never reached; its action ran once, so the next
  // walk goes through all four.
  mD.mAction = [] { throw std::runtime_error("observer failed"); };
  mLog.clear();
  EXPECT_THROW(mSubject.Notify(), std::runtime_error);
  EXPECT_EQ(mLog, "BD");
  EXPECT_FALSE(mSubject.IsWalked());
  EXPECT_EQ(Notified(), "BDAC");
}

// Dropped notifications are not kept for later: after the count goes back to 0, one Notify yields
// one plain walk.
TEST_F(GSubjectTest, SuspendedSubjectDropsNotifications) {
  AttachFour();
  mSubject.Suspend(1);
  EXPECT_EQ(Notified(), "");
  mSubject.Notify(3);
  EXPECT_EQ(mLog, "");
  mSubject.Suspend(0);
  EXPECT_EQ(Notified(), "BDAC");
}

TEST_F(GSubjectTest, DetachingAnObserverThatIsNotAttachedChangesNothing) {
  AttachFour();
  mSubject.Detach(&mE);
  EXPECT_EQ(Notified(), "BDAC");
  EXPECT_EQ(mE.SubjectCount(), 0);
}

TEST(GSubjectT, DestroyedSubjectLeavesItsObserversWithoutIt) {
  std::string log;
  Watcher a("A", log), b("B", log), c("C", log), d("D", log);
  Subject other;
  other.Attach(&a, 0);
  {
    Subject subject;
    for (Watcher* w : {&a, &b, &c, &d}) {
      subject.Attach(w, 0);
    }
    EXPECT_EQ(a.SubjectCount(), 2);
  }
  for (Watcher* w : {&b, &c, &d}) {
    EXPECT_EQ(w->SubjectCount(), 0);
  }
  EXPECT_EQ(a.SubjectCount(), 1);
  other.Notify();
  EXPECT_EQ(log, "A");
}

TEST(GSubjectT, DestroyedObserverIsDetachedFromEverySubject) {
  std::string log;
  Subject first, second;
  Watcher stays("S", log);
  {
    Watcher goes("G", log);
    first.Attach(&goes, 0);
    second.Attach(&goes, 3);
    first.Attach(&stays, 0);
    second.Attach(&stays, 0);
  }
  EXPECT_EQ(first.ObserverCount(), 1);
  EXPECT_EQ(second.ObserverCount(), 1);
  first.Notify();
  second.Notify();
  EXPECT_EQ(log, "SS");
}

// A at priority 1 runs first and deletes the subject inside its update; the walk stops there, B is
// never called, and both watchers end with no subject.
TEST(GSubjectT, SubjectDeletedByAnObserverDuringItsWalkEndsTheWalk) {
  std::string log;
  Watcher a("A", log), b("B", log);
  auto subject = std::make_unique<Subject>();
  subject->Attach(&a, 1);
  subject->Attach(&b, 0);
  a.mAction = [&subject] { subject.reset(); };
  Subject* raw = subject.get();
  raw->Notify();
  EXPECT_EQ(log, "A");
  EXPECT_EQ(a.SubjectCount(), 0);
  EXPECT_EQ(b.SubjectCount(), 0);
}

}  // namespace
