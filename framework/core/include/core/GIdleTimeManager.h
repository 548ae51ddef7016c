// GIdleTimeManager: gives registered idle tasks short turns on the idle ticks of the event loop.
#pragma once

#include "core/GArray.h"
#include "core/GEmptyMessage.h"
#include "core/GReceiver.h"
#include "core/GStopwatch.h"

class GIdleTask;

// On the idle tick (signal 101) the manager serves at most one tick every kMinTickInterval seconds; a served
// tick gives the tasks turns in round-robin order while less than kTurnBudget seconds have passed, at least
// one. It listens to the tick, and its stopwatch runs, only while it has tasks. Runs on the thread that sends
// the tick (the main thread); the task list is not guarded.
class GIdleTimeManager : public GReceiver<GEmptyMessage> {
public:
  // The idle tick signal (GEmptyMessage).
  static constexpr u32 kIdleTickSignalID = 101;
  static constexpr double kMinTickInterval = 0.25;
  static constexpr double kTurnBudget = 0.05;

  // Makes the instance (no tasks, not subscribed, stopwatch stopped), replacing and deleting an earlier one.
  static void CreateInstance();
  // Deletes the instance, if any, and forgets it; the tasks are not deleted.
  static void DeleteInstance();
  // The instance, or null.
  static GIdleTimeManager* GetInstance();

  // Appends inTask (not taken over) and updates the subscription.
  void AddTask(GIdleTask* inTask);
  // Removes the first occurrence of inTask; nothing when it is not registered.
  void RemoveTask(GIdleTask* inTask);
  // With tasks and not subscribed: subscribes to the tick and starts the stopwatch. Without tasks and
  // subscribed: stops the stopwatch and unsubscribes.
  void UpdateSubscription();

  // Serves the tick as described above; other ids are ignored. A task that returns false is removed (not
  // deleted). A task's exception passes on to the sender, with the busy flag restored.
  void Receive(u32 inSignalID, const GEmptyMessage& inMessage) override;

  bool IsBusy() const { return mBusy; }

private:
  GIdleTimeManager();
  ~GIdleTimeManager() override;

  // One turn: the next index in round-robin order (0 once it reaches or passes the number of tasks); that
  // task runs unless its entry is null.
  void GiveTurn();

  GStopwatch mStopwatch;
  i32 mIndex;
  GArray<GIdleTask*> mTasks;
  bool mBusy;
};
