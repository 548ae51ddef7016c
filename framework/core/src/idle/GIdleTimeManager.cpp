// The idle-time manager: round-robin turns for idle tasks on the idle tick.
#include "core/GIdleTimeManager.h"

#include "core/GIdleTask.h"

namespace {

// There is one manager per process; CreateInstance installs the new manager before deleting the
// old one, so GetInstance never returns a deleted object.
GIdleTimeManager* sManager = nullptr;

// Puts the busy flag back to its earlier value on every way out.
class BusyScope {
public:
  explicit BusyScope(bool& ioBusy) : mBusy(ioBusy), mEarlier(ioBusy) { mBusy = true; }
  ~BusyScope() { mBusy = mEarlier; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

private:
  bool& mBusy;
  bool mEarlier;
};

}  // namespace

GIdleTask::~GIdleTask() = default;

GIdleTimeManager::GIdleTimeManager() : mIndex(0), mBusy(false) {}

GIdleTimeManager::~GIdleTimeManager() = default;

void GIdleTimeManager::CreateInstance() {
  GIdleTimeManager* manager = new GIdleTimeManager();
  GIdleTimeManager* old = sManager;
  sManager = manager;
  delete old;
}

void GIdleTimeManager::DeleteInstance() {
  GIdleTimeManager* old = sManager;
  sManager = nullptr;
  delete old;
}

GIdleTimeManager* GIdleTimeManager::GetInstance() { return sManager; }

void GIdleTimeManager::AddTask(GIdleTask* inTask) {
  mTasks.Append(inTask);
  UpdateSubscription();
}

// Only the first matching pointer is removed, and the subscription is left as it is here; Receive
// updates it on the next tick.
void GIdleTimeManager::RemoveTask(GIdleTask* inTask) {
  for (i32 i = 0; i < mTasks.mCount; ++i) {
    if (mTasks[i] == inTask) {
      mTasks.RemoveAt(i);
      return;
    }
  }
}

// The manager listens to the idle tick only while it has tasks, and the stopwatch runs over the
// same span.
void GIdleTimeManager::UpdateSubscription() {
  const bool subscribed = IsSubscribed(kIdleTickSignalID);
  if (mTasks.mCount > 0 && !subscribed) {
    Subscribe(kIdleTickSignalID);
    mStopwatch.Start();
  } else if (mTasks.mCount == 0 && subscribed) {
    mStopwatch.Stop();
    Unsubscribe(kIdleTickSignalID);
  }
}

void GIdleTimeManager::Receive(u32 inSignalID, const GEmptyMessage&) {
  if (inSignalID != kIdleTickSignalID)
    return;
  // Ticks that come sooner than kMinTickInterval after the last handled one are ignored.
  if (mStopwatch.GetElapsed() < kMinTickInterval)
    return;
  BusyScope busy(mBusy);
  mStopwatch.Restart();
  if (mTasks.mCount > 0) {
    // Each handled tick gives at least one turn, then keeps handing out turns until kTurnBudget is
    // spent or no tasks remain.
    do {
      GiveTurn();
    } while (mTasks.mCount > 0 && mStopwatch.GetElapsed() < kTurnBudget);
  }
  UpdateSubscription();
}

void GIdleTimeManager::GiveTurn() {
  // The index moves on before use, so each call serves the next task. If removals shrink the list,
  // the index wraps: with 3 tasks and mIndex at 2, the next turn goes to task 0.
  ++mIndex;
  if (mIndex >= mTasks.mCount)
    mIndex = 0;
  GIdleTask* task = mTasks[mIndex];
  // A task whose Run returns false is dropped, and the manager stops listening to ticks once the
  // last task is gone.
  if (task != nullptr && !task->Run()) {
    RemoveTask(task);
    UpdateSubscription();
  }
}
