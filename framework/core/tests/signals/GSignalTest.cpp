// Tests of signals, receivers and the signal registry.
//
// Signals are process-wide, so every test uses ids of its own.
#include "core/GSignal.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/GDelayedMessage.h"
#include "core/GEmptyMessage.h"
#include "core/GReceiver.h"

namespace {

using EmptySignal = GSignal<GEmptyMessage>;

// Writes its name to a shared log on every message and then runs its action, if any.
class Recorder : public GReceiver<GEmptyMessage> {
public:
  Recorder(std::string inName, std::string& ioLog) : mName(std::move(inName)), mLog(ioLog) {}
  void Receive(u32 inSignalID, const GEmptyMessage&) override {
    mLog += mName;
    mLastID = inSignalID;
    if (mAction) {
      mAction();
    }
  }

  std::function<void()> mAction;
  u32 mLastID = 0;

private:
  std::string mName;
  std::string& mLog;
};

TEST(GSignal, DeliversInSubscriptionOrderOncePerSubscription) {
  constexpr u32 kID = 9001;
  std::string log;
  Recorder a("A", log), b("B", log), c("C", log);
  a.Subscribe(kID);
  b.Subscribe(kID);
  c.Subscribe(kID);
  b.Subscribe(kID);
  EmptySignal::GetSignal(kID)->Send(GEmptyMessage());
  EXPECT_EQ(log, "ABCB");
  EXPECT_EQ(a.mLastID, kID);

  b.Unsubscribe(kID);  // the first of its two subscriptions goes
  log.clear();
  EmptySignal::GetSignal(kID)->Send(GEmptyMessage());
  EXPECT_EQ(log, "ACB");
}

TEST(GSignal, ReceiverOnlyHearsTheIdsItSubscribedTo) {
  std::string log;
  Recorder a("A", log);
  a.Subscribe(9011);
  EmptySignal::GetSignal(9012)->Send(GEmptyMessage());
  EXPECT_EQ(log, "");
  EmptySignal::GetSignal(9011)->Send(GEmptyMessage());
  EXPECT_EQ(log, "A");
}

// Receivers A, B and C subscribed in this order, and D, not subscribed.
struct FourRecorders {
  std::string log;
  Recorder a{"A", log}, b{"B", log}, c{"C", log}, d{"D", log};
};

// Changes made by receiver A (the first of A, B, C) or C while the first send runs.
struct DuringSendCase {
  const char* name;
  void (*change)(u32 inID, FourRecorders& ioRecorders);
  bool byC;  // the change is made by C instead of A
  const char* firstSend;
  const char* secondSend;
};
void PrintTo(const DuringSendCase& inCase, std::ostream* ioOut) { *ioOut << inCase.name; }

class GSignalDuringSendTest : public ::testing::TestWithParam<DuringSendCase> {};

TEST_P(GSignalDuringSendTest, SendFollowsSubscriptionChanges) {
  const DuringSendCase& param = GetParam();
  constexpr u32 kID = 9021;
  FourRecorders r;
  r.a.Subscribe(kID);
  r.b.Subscribe(kID);
  r.c.Subscribe(kID);
  bool done = false;
  (param.byC ? r.c : r.a).mAction = [&] {
    if (!done) {
      done = true;
      param.change(kID, r);
    }
  };
  EmptySignal::GetSignal(kID)->Send(GEmptyMessage());
  EXPECT_EQ(r.log, param.firstSend);
  r.log.clear();
  EmptySignal::GetSignal(kID)->Send(GEmptyMessage());
  EXPECT_EQ(r.log, param.secondSend);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, GSignalDuringSendTest,
    ::testing::Values(DuringSendCase{"UnsubscribingALaterReceiverSkipsIt",
                                     [](u32 id, FourRecorders& r) { r.c.Unsubscribe(id); }, false, "AB", "AB"},
                      DuringSendCase{"SubscribingANewReceiverCallsItInTheSameSend",
                                     [](u32 id, FourRecorders& r) { r.d.Subscribe(id); }, false, "ABCD", "ABCD"},
                      DuringSendCase{"UnsubscribingItselfLeavesTheOthers",
                                     [](u32 id, FourRecorders& r) { r.a.Unsubscribe(id); }, false, "ABC", "BC"},
                      DuringSendCase{"UnsubscribingAnEarlierReceiverChangesNothingNow",
                                     [](u32 id, FourRecorders& r) { r.a.Unsubscribe(id); }, true, "ABC", "BC"},
                      DuringSendCase{"SubscribingItselfAgainIsCalledAgainAtTheEnd",
                                     [](u32 id, FourRecorders& r) { r.a.Subscribe(id); }, false, "ABCA", "ABCA"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GSignal, ReceiverDeletedDuringTheSendIsNotCalledAgain) {
  constexpr u32 kID = 9031;
  std::string log;
  Recorder a("A", log), c("C", log);
  auto b = std::make_unique<Recorder>("B", log);
  a.Subscribe(kID);
  b->Subscribe(kID);
  c.Subscribe(kID);
  b->mAction = [&b] { b.reset(); };  // deletes itself from inside its receive operation
  EmptySignal::GetSignal(kID)->Send(GEmptyMessage());
  EXPECT_EQ(log, "ABC");
  log.clear();
  EmptySignal::GetSignal(kID)->Send(GEmptyMessage());
  EXPECT_EQ(log, "AC");
}

TEST(GSignal, ThrowingReceiverEndsTheSendAndReleasesTheSignal) {
  constexpr u32 kID = 9041;
  std::string log;
  Recorder a("A", log), b("B", log), c("C", log);
  a.Subscribe(kID);
  b.Subscribe(kID);
  c.Subscribe(kID);
  b.mAction = [] { throw std::runtime_error("receiver failed"); };
  EXPECT_THROW(EmptySignal::GetSignal(kID)->Send(GEmptyMessage()), std::runtime_error);
  EXPECT_EQ(log, "AB");

  // Another thread gets the signal's lock: it was released on the way out.
  b.mAction = nullptr;
  log.clear();
  auto other = std::async(std::launch::async, [] { EmptySignal::GetSignal(kID)->Send(GEmptyMessage()); });
  ASSERT_EQ(other.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  other.get();
  EXPECT_EQ(log, "ABC");
}

TEST(GSignal, GetSignalMakesOneSignalPerIdOnFirstUse) {
  constexpr u32 kID = 9051;
  EXPECT_EQ(GSignalBase::FindSignal(kID), nullptr);
  EmptySignal* first = EmptySignal::GetSignal(kID);
  EXPECT_EQ(first->GetID(), kID);
  EXPECT_EQ(EmptySignal::GetSignal(kID), first);
  EXPECT_EQ(GSignalBase::FindSignal(kID), first);
  first->Send(GEmptyMessage());  // no receivers: nothing happens
}

TEST(GSignal, UnsubscribingAnUnusedIdRegistersAnEmptySignal) {
  constexpr u32 kID = 9061;
  std::string log;
  Recorder a("A", log);
  ASSERT_EQ(GSignalBase::FindSignal(kID), nullptr);
  a.Unsubscribe(kID);
  EXPECT_NE(GSignalBase::FindSignal(kID), nullptr);
  EmptySignal::GetSignal(kID)->Send(GEmptyMessage());
  EXPECT_EQ(log, "");
}

// A signal of a message type of its own, stored in the registry directly.
class ForeignSignal : public GSignalBase {
public:
  explicit ForeignSignal(u32 inID) : GSignalBase(inID, &kType) {}
  static constexpr char kType = 0;
};

// Ids that share a slot of the registry's look-up cache each keep their own signal, in any order of use, and a
// signal stored in place of a looked-up one is what the next look-up finds.
TEST(GSignal, LookUpsOfIdsSharingACacheSlotAndOfAReplacedSignalFindTheRegisteredOne) {
  constexpr u32 kID = 9111;
  std::string log;
  Recorder a("A", log), b("B", log);
  a.Subscribe(kID);
  b.Subscribe(kID + 64);
  for (const u32 id : {kID, kID + 64, kID + 64, kID, kID + 128}) {
    EmptySignal* signal = EmptySignal::GetSignal(id);
    EXPECT_EQ(signal, GSignalBase::FindSignal(id));
    EXPECT_EQ(signal->GetID(), id);
    signal->Send(GEmptyMessage());
  }
  EXPECT_EQ(log, "ABBA");

  // A signal of another message type takes the id over: the cached one is gone and the type is refused.
  constexpr u32 kReplaced = 9121;
  ASSERT_NE(EmptySignal::GetSignal(kReplaced), nullptr);
  GSignalBase* foreign = new ForeignSignal(kReplaced);
  GSignalBase::RegisterSignal(foreign);
  EXPECT_EQ(GSignalBase::FindSignal(kReplaced), foreign);
  EXPECT_THROW(EmptySignal::GetSignal(kReplaced), std::logic_error);
}

class IntRecorder : public GReceiver<int> {
public:
  void Receive(u32, const int& inValue) override { mSum += inValue; }
  int mSum = 0;
};

TEST(GSignal, CarriesItsPayloadAndRefusesAnotherMessageType) {
  constexpr u32 kID = 9071;
  IntRecorder r;
  r.Subscribe(kID);
  GSignal<int>::GetSignal(kID)->Send(5);
  GSignal<int>::GetSignal(kID)->Send(7);
  EXPECT_EQ(r.mSum, 12);

  GSignalBase* registered = GSignalBase::FindSignal(kID);
  EXPECT_THROW(EmptySignal::GetSignal(kID), std::logic_error);
  std::string log;
  {
    Recorder wrong("W", log);
    EXPECT_THROW(wrong.Subscribe(kID), std::logic_error);
  }  // its destruction finds no subscription to undo
  EXPECT_EQ(GSignalBase::FindSignal(kID), registered);
  GSignal<int>::GetSignal(kID)->Send(1);
  EXPECT_EQ(r.mSum, 13);
}

TEST(GSignal, ThreadsAskingForANewIdAtOnceGetOneSignal) {
  constexpr u32 kID = 9081;
  std::atomic<bool> go{false};
  std::vector<EmptySignal*> got(8, nullptr);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < got.size(); ++t) {
    threads.emplace_back([&, t] {
      while (!go.load()) {
      }
      got[t] = EmptySignal::GetSignal(kID);
    });
  }
  go = true;
  for (std::thread& th : threads) {
    th.join();
  }
  for (EmptySignal* s : got) {
    EXPECT_EQ(s, GSignalBase::FindSignal(kID));
  }
}

class CountingReceiver : public GReceiver<GEmptyMessage> {
public:
  void Receive(u32, const GEmptyMessage&) override { ++mCount; }
  std::atomic<int> mCount{0};
};

TEST(GSignal, SendsAndSubscriptionsFromSeveralThreadsStayConsistent) {
  constexpr u32 kID = 9091;
  constexpr int kSends = 20000;
  CountingReceiver steady;
  steady.Subscribe(kID);
  std::atomic<bool> stop{false};
  std::thread churn([&] {
    CountingReceiver passing;
    while (!stop.load()) {
      passing.Subscribe(kID);
      passing.Unsubscribe(kID);
    }
  });
  std::thread sender([] {
    for (int i = 0; i < kSends; ++i) {
      EmptySignal::GetSignal(kID)->Send(GEmptyMessage());
    }
  });
  sender.join();
  stop = true;
  churn.join();
  EXPECT_EQ(steady.mCount.load(), kSends);
}

class CountedMessage : public GDelayedMessageBase {
public:
  explicit CountedMessage(int& ioDeleted, int& ioDelivered) : mDeleted(ioDeleted), mDelivered(ioDelivered) {}
  ~CountedMessage() override { ++mDeleted; }
  void Deliver() override { ++mDelivered; }

private:
  int& mDeleted;
  int& mDelivered;
};

TEST(GSignalBase, ShutdownDeletesQueuedMessagesAndSignalsAndTheRegistryStartsAfresh) {
  constexpr u32 kID = 9101;
  int deleted = 0;
  int delivered = 0;
  std::string log;
  auto r = std::make_unique<Recorder>("R", log);
  r->Subscribe(kID);
  GSignalBase::CreateDelayedMessageList();
  GSignalBase::PostDelayedMessage(new CountedMessage(deleted, delivered));
  GSignalBase::PostDelayedMessage(new CountedMessage(deleted, delivered));

  GSignalBase::Shutdown();
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(delivered, 0);
  EXPECT_EQ(GSignalBase::FindSignal(kID), nullptr);

  // Without a queue a posted message is not kept.
  GSignalBase::PostDelayedMessage(new CountedMessage(deleted, delivered));
  EXPECT_EQ(deleted, 3);

  // A fresh signal of the id does not know the old receivers; the receiver's later destruction is safe.
  EmptySignal* fresh = EmptySignal::GetSignal(kID);
  fresh->Send(GEmptyMessage());
  EXPECT_EQ(log, "");
  r.reset();
  EXPECT_EQ(GSignalBase::FindSignal(kID), fresh);

  GSignalBase::CreateDelayedMessageList();
  GSignalBase::PostDelayedMessage(new CountedMessage(deleted, delivered));
  EXPECT_EQ(deleted, 3);  // queued again
  GSignalBase::Shutdown();
  EXPECT_EQ(deleted, 4);
  GSignalBase::CreateDelayedMessageList();
}

}  // namespace
