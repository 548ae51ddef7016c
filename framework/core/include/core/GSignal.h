// Signals carrying messages of one type, delivered synchronously to their receivers.
#pragma once

#include "core/GDelayedMessage.h"
#include "core/GSignalBase.h"

template <class T>
class GReceiver;

// The signal of one id with payload T. Receivers are called in subscription order on the sender's thread,
// under the signal's lock; a receiver may subscribe or unsubscribe (itself or others) while it is called: one
// removed before its turn is not called, one added during the send is called in the same send, none twice.
template <class T>
class GSignal : public GSignalBase {
public:
  // The registered signal of inID, made and registered when there is none (one step under the registry's
  // lock, so two threads never make two signals of one id). Throws std::logic_error when inID is a signal of
  // another message type.
  static GSignal* GetSignal(u32 inID) {
    if (GSignalBase* cached = FindCached(inID, &kMessageType)) {
      return static_cast<GSignal*>(cached);
    }
    return static_cast<GSignal*>(FindOrCreate(inID, &kMessageType, &Create));
  }

  ~GSignal() override = default;

  // Calls every receiver with the id and inMessage. A receiver's exception ends the send and reaches the
  // caller; later receivers are not called.
  void Send(const T& inMessage) {
    GMutexLocker lock(mMutex);
    for (GArrayIterator<GReceiver<T>*> it(mReceivers); it.Next();) {
      it.Get()->Receive(mID, inMessage);
    }
    if (mDelayedReceivers.mCount != 0) {
      PostDelayedMessage(new GDelayedMessage<T>(inMessage, this));
    }
    MarkPendingHeld();
  }

  // Calls every delayed receiver with the id and inMessage, in the same way as Send.
  virtual void SendDelayed(const T& inMessage) {
    GMutexLocker lock(mMutex);
    for (GArrayIterator<GReceiver<T>*> it(mDelayedReceivers); it.Next();) {
      it.Get()->Receive(mID, inMessage);
    }
  }

private:
  friend class GReceiver<T>;

  // One object per message type; its address tells the types apart.
  static constexpr char kMessageType = 0;

  explicit GSignal(u32 inID) : GSignalBase(inID, &kMessageType) {}
  static GSignalBase* Create(u32 inID) { return new GSignal(inID); }

  GArray<GReceiver<T>*> mReceivers;
  GArray<GReceiver<T>*> mDelayedReceivers;
};

#include "core/GReceiver.h"
