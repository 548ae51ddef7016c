// GProgressCenter: long operations report their progress and notice cancel requests through it.
#pragma once

class GProgressIndicator;

// An operation opens a task with a weight (its share of the enclosing task), may open nested tasks, and
// closes them; the centre moves the attached indicator forward. CheckCancel ends the operation with
// GAbortException after a cancel request. One centre is installed process-wide.
class GProgressCenter {
public:
  // The result of SetInstance: whether a centre was installed, and that centre, which the caller deletes.
  struct Previous {
    bool mHad;
    GProgressCenter* mCenter;
  };

  GProgressCenter() : mIndicator(nullptr), mOwnsIndicator(true) {}
  // Deletes the indicator when the centre owns it.
  virtual ~GProgressCenter();
  GProgressCenter(const GProgressCenter&) = delete;
  GProgressCenter& operator=(const GProgressCenter&) = delete;

  // Opens a task on the calling thread standing for inWeight of its parent's work.
  virtual void BeginTask(double inWeight) = 0;
  // Asks the running operations to stop. The base does nothing.
  virtual void Cancel();
  // Closes the calling thread's innermost task.
  virtual void EndTask() = 0;
  // Deletes the current indicator when there is one and the centre owns it, then keeps inIndicator (null
  // allowed), which the centre owns.
  virtual void SetIndicator(GProgressIndicator* inIndicator);
  // GProgressIndicator::Reset on the indicator, when there is one.
  virtual void ResetIndicator();
  // Throws GAbortException (2459) once after a cancel request; otherwise nothing.
  virtual void CheckCancel() = 0;

  GProgressIndicator* GetIndicator() const { return mIndicator; }

  // The installed centre, or null.
  static GProgressCenter* GetInstance();
  // Installs inCenter (null allowed) and returns the one installed before, which the caller deletes.
  static Previous SetInstance(GProgressCenter* inCenter);

protected:
  GProgressIndicator* mIndicator;
  bool mOwnsIndicator;
};
