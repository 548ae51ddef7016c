// GDefaultProgressCenter: the framework's progress centre, with a task stack per thread.
#pragma once

#include <atomic>

#include "core/GArray.h"
#include "core/GProgressCenter.h"
#include "core/GThreadTable.h"

// Each thread has its own stack of tasks {weight, done}: weight is the share of the parent's work the task
// stands for, done the part of the task already finished. Ending a task adds its weight to its parent's done
// (at most 1.0) and advances the indicator to maximum × GetFraction of the ending thread. The cancel request
// is one for all threads and stays until a check consumes it.
class GDefaultProgressCenter : public GProgressCenter {
public:
  struct Task {
    double mWeight;
    double mDone;
  };
  using TaskStack = GArray<Task>;

  GDefaultProgressCenter();
  ~GDefaultProgressCenter() override;

  // Pushes {inWeight, 0} on the calling thread's stack.
  void BeginTask(double inWeight) override;
  // Sets the cancel request.
  void Cancel() override;
  // Pops the calling thread's innermost task and adds its weight to the parent's done; a stack left empty
  // goes back to the spares (at most kMaxSpares) or is deleted. Then the indicator, when there is one,
  // advances to maximum × GetFraction (or is set to it, with the set-value flag). Without an open task
  // nothing is popped and the indicator advances with the fraction 1.0.
  void EndTask() override;
  // Consumes the cancel request: when it was set, throws GAbortException.
  void CheckCancel() override;

  // The calling thread's overall fraction: from the innermost task outwards f := (f + done) × weight, from
  // f = 0; 1.0 when the thread has no task.
  virtual double GetFraction();

  // Makes EndTask set the indicator's value instead of only advancing it.
  void SetSetValue(bool inSetValue) { mSetValue = inSetValue; }

  static constexpr int kMaxSpares = 5;

private:
  GThreadTable<TaskStack> mStacks;
  std::atomic<bool> mCancel;
  bool mSetValue;
};
