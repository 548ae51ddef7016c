// The untyped part of a signal and the process-wide registry of signals by id.
#pragma once

#include <atomic>

#include "core/GArray.h"
#include "core/GMutex.h"
#include "core/GTypes.h"

class GDelayedMessageBase;

// A process-wide broadcast channel named by its id. Signals are made and owned by the registry (the static
// operations below, each under the registry's own lock) and live until Shutdown. Each signal carries messages
// of one type, recorded at its creation, so that a lookup with another type is refused.
class GSignalBase {
public:
  virtual ~GSignalBase();
  GSignalBase(const GSignalBase&) = delete;
  GSignalBase& operator=(const GSignalBase&) = delete;

  u32 GetID() const { return mID; }

  // The registered signal of inID, or null.
  static GSignalBase* FindSignal(u32 inID);
  // Stores inSignal under its id; an earlier signal of that id is deleted.
  static void RegisterSignal(GSignalBase* inSignal);
  // Appends inMessage to the delayed-message queue, which takes it over; without a queue it is deleted.
  static void PostDelayedMessage(GDelayedMessageBase* inMessage);
  // Creates the delayed-message queue when it does not exist.
  static void CreateDelayedMessageList();
  // Deletes every queued message, last to first, and the queue; then deletes every registered signal.
  static void Shutdown();

  // Sets the pending flag when the pending list is not empty; called at the end of every send.
  void MarkPending() {
    GMutexLocker lock(mMutex);
    MarkPendingHeld();
  }

protected:
  // MarkPending for a caller that holds the signal's lock already (a send).
  void MarkPendingHeld() {
    if (mPendingList.mCount != 0) {
      mPending = true;
    }
  }

  // inMessageType identifies the message type (see GSignal<T>).
  GSignalBase(u32 inID, const void* inMessageType);

  // The registered signal of inID, created with inCreate when there is none, in one step under the registry's
  // lock. Throws std::logic_error when the signal of inID carries another message type.
  static GSignalBase* FindOrCreate(u32 inID, const void* inMessageType, GSignalBase* (*inCreate)(u32));
  // The signal of inID carrying inMessageType when the registry's look-up cache holds it, else null; read
  // without the registry's lock. The registry keeps the cache in step with every signal it stores or deletes.
  static GSignalBase* FindCached(u32 inID, const void* inMessageType) {
    const GSignalBase* signal = sCache[inID % kCacheSize].load(std::memory_order_acquire);
    return signal != nullptr && signal->mID == inID && signal->mMessageType == inMessageType
               ? const_cast<GSignalBase*>(signal)
               : nullptr;
  }

  static constexpr u32 kCacheSize = 64;
  // The signal last looked up or stored in each slot (id modulo kCacheSize).
  static std::atomic<const GSignalBase*> sCache[kCacheSize];

  u32 mID;
  GMutex mMutex;
  bool mPending;
  GArray<void*> mPendingList;
  const void* mMessageType;
};
