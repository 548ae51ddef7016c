// The default progress centre: per-thread task stacks, the overall fraction and the cancel request.
#include "core/GDefaultProgressCenter.h"

#include "core/GConsumeError.h"
#include "core/GException.h"
#include "core/GProgressIndicator.h"

GDefaultProgressCenter::GDefaultProgressCenter() : mCancel(false), mSetValue(false) {}

GDefaultProgressCenter::~GDefaultProgressCenter() = default;

// Pushes a task with its weight and nothing done onto the calling thread's stack.
void GDefaultProgressCenter::BeginTask(double inWeight) { mStacks.Get()->Append(Task{inWeight, 0.0}); }

void GDefaultProgressCenter::Cancel() { mCancel.store(true); }

void GDefaultProgressCenter::EndTask() {
  TaskStack* stack = mStacks.Find();
  if (stack != nullptr && stack->mCount > 0) {
    const double weight = (*stack)[stack->mCount - 1].mWeight;
    stack->RemoveAt(stack->mCount - 1);
    // When the thread's last task ends, its stack is unregistered and kept as a spare while there
    // are fewer than kMaxSpares; stack is nulled once appended, so the delete below only frees one
    // that was not kept.
    if (stack->mCount == 0) {
      GMutexLocker lock(mStacks.mMutex);
      mStacks.mObjects.Remove(GThread::GetCurrentThreadID());
      if (mStacks.mSpares.mCount < kMaxSpares) {
        GConsumeError<GAnyError>("a stack that finds no room among the spares is deleted below instead", [&] {
          mStacks.mSpares.Append(stack);
          stack = nullptr;
        });
      }
      delete stack;
    } else {
      Task& parent = (*stack)[stack->mCount - 1];
      // The finished task's weight is added to its parent's done fraction, capped at 1.0.
      parent.mDone = parent.mDone + weight < 1.0 ? parent.mDone + weight : 1.0;
    }
  }
  if (mIndicator != nullptr) {
    // The calling thread's fraction, scaled to the indicator's maximum.
    const i64 value = static_cast<i64>(static_cast<double>(mIndicator->GetMaximum()) * GetFraction());
    if (mSetValue)
      mIndicator->SetValue(value);
    else
      mIndicator->Advance(value);
  }
}

void GDefaultProgressCenter::CheckCancel() {
  // The request is cleared as it is reported, so a single Cancel makes only one check throw.
  if (mCancel.exchange(false))
    throw GAbortException();
}

double GDefaultProgressCenter::GetFraction() {
  TaskStack* stack = mStacks.Find();
  if (stack == nullptr || stack->mCount == 0)
    return 1.0;
  double fraction = 0.0;
  // Folds from the innermost task outward. With a parent of weight 1 and 0.5 done, and a child of
  // weight 0.2 and 0.5 done: the child gives 0.5*0.2 = 0.1, then (0.1+0.5)*1 = 0.6.
  for (i32 i = stack->mCount - 1; i >= 0; --i)
    fraction = (fraction + (*stack)[i].mDone) * (*stack)[i].mWeight;
  return fraction;
}
