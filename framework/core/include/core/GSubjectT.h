// The notifying side of the direct observer pattern.
#pragma once

#include "core/GArray.h"
#include "core/GObserverT.h"
#include "core/GTypes.h"

// A subject with an ordered list of observers: higher priorities are notified first, equal ones in order of
// attachment. Observers may attach and detach (themselves or others) while they are notified: one detached
// before its turn is not called, one inserted behind the current position is called in the same walk, one
// inserted before it is not. While the suspend count is not 0, notifications are dropped. No lock: one thread.
template <class>
class GSubjectT {
public:
  GSubjectT() = default;
  GSubjectT(const GSubjectT&) = delete;
  GSubjectT& operator=(const GSubjectT&) = delete;

  // Detaches every observer (with this class's own Detach: the subclass part is gone by now).
  virtual ~GSubjectT() {
    while (mObservers.mCount > 0) {
      GSubjectT::Detach(mObservers[0]);
    }
  }

  // Attaches inObserver with inPriority, before the first observer of a lower priority. An observer already
  // attached keeps its place when the priority is the same and moves when it differs.
  virtual void Attach(GObserverT<>* inObserver, i32 inPriority) {
    const i32 index = IndexOf(inObserver);
    bool attached = index >= 0;
    if (attached && mPriorities[index] != inPriority) {
      mObservers.RemoveAt(index);
      mPriorities.RemoveAt(index);
      attached = false;
    }
    if (!attached) {
      i32 at = 0;
      while (at < mPriorities.mCount && mPriorities[at] >= inPriority) {
        ++at;
      }
      mPriorities.Insert(at, inPriority);
      mObservers.Insert(at, inObserver);
    }
    inObserver->mSubjects.AddUnique(this);
  }

  // Detaches inObserver; also removes this subject from the observer's list when the observer was not
  // attached.
  virtual void Detach(GObserverT<>* inObserver) {
    const i32 index = IndexOf(inObserver);
    if (index >= 0) {
      mObservers.RemoveAt(index);
      mPriorities.RemoveAt(index);
    }
    inObserver->mSubjects.Remove(this);
  }

  // Update(this) on every observer, in order; an observer's exception ends the walk and reaches the caller.
  void Notify() {
    if (mSuspendCount != 0) {
      return;
    }
    for (GArrayIterator<GObserverT<>*> it(mObservers); it.Next();) {
      it.Get()->Update(this);
    }
  }

  // Update(this, inCode) on every observer, in the same way.
  void Notify(int inCode) {
    if (mSuspendCount != 0) {
      return;
    }
    for (GArrayIterator<GObserverT<>*> it(mObservers); it.Next();) {
      it.Get()->Update(this, inCode);
    }
  }

protected:
  i32 IndexOf(const GObserverT<>* inObserver) const {
    for (i32 i = 0; i < mObservers.mCount; ++i) {
      if (mObservers[i] == inObserver) {
        return i;
      }
    }
    return -1;
  }

  GArray<GObserverT<>*> mObservers;  // in notification order
  GArray<i32> mPriorities;           // same index; never increasing
  i32 mSuspendCount = 0;             // notifications are dropped while it is not 0
};

template <class T>
GObserverT<T>::~GObserverT() {
  for (i32 i = mSubjects.mCount - 1; i >= 0; --i) {
    if (i < mSubjects.mCount) {  // a Detach may take more than its own entry
      mSubjects[i]->Detach(this);
    }
  }
  mSubjects.RemoveAll();
}
