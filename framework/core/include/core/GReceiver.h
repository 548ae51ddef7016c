// The receiving side of signals.
#pragma once

#include "core/GSignal.h"

// A receiver of messages of type T. It may subscribe to several ids, and to one id more than once (it is then
// called once per subscription). Its destructor unsubscribes it from everything, so a deleted receiver is
// never called again. Lock order: the receiver's lock before a signal's.
template <class T>
class GReceiver {
public:
  GReceiver() = default;
  GReceiver(const GReceiver&) = delete;
  GReceiver& operator=(const GReceiver&) = delete;

  virtual ~GReceiver() {
    GMutexLocker lock(mMutex);
    for (i32 i = 0; i < mSignalIDs.mCount; ++i) {
      GSignal<T>* signal = GSignal<T>::GetSignal(mSignalIDs[i]);
      GMutexLocker signalLock(signal->mMutex);
      signal->mReceivers.Remove(this);
    }
    mSignalIDs.RemoveAll();
  }

  // Called on the sender's thread, under the signal's lock, for every message sent on a subscribed id.
  virtual void Receive(u32 inSignalID, const T& inMessage) = 0;

  // Adds a subscription to inID, creating the signal when there is none.
  virtual void Subscribe(u32 inID) {
    GMutexLocker lock(mMutex);
    GSignal<T>* signal = GSignal<T>::GetSignal(inID);  // refuses an id of another message type first
    mSignalIDs.Append(inID);
    GMutexLocker signalLock(signal->mMutex);
    signal->mReceivers.Append(this);
  }

  // Removes one subscription to inID (the one a running send is at, when there is one); nothing when there
  // is none. The signal of an id never used is created, empty.
  virtual void Unsubscribe(u32 inID) {
    GMutexLocker lock(mMutex);
    mSignalIDs.Remove(inID);
    GSignal<T>* signal = GSignal<T>::GetSignal(inID);
    GMutexLocker signalLock(signal->mMutex);
    signal->mReceivers.Remove(this);
  }

  // True when the receiver holds a subscription to inID (looked up in its own id list under its lock).
  bool IsSubscribed(u32 inID) {
    GMutexLocker lock(mMutex);
    for (i32 i = 0; i < mSignalIDs.mCount; ++i) {
      if (mSignalIDs[i] == inID)
        return true;
    }
    return false;
  }

private:
  GMutex mMutex;
  GArray<u32> mSignalIDs;
};
