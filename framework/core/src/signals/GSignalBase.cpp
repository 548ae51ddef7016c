// The signal registry and the untyped part of signals.
#include "core/GSignalBase.h"

#include <stdexcept>
#include <string>

#include "core/GDelayedMessage.h"
#include "core/GHashMap.h"

namespace {

// The process-wide registry: made on first use (a sender may come during static initialisation, the
// allocator's out-of-memory handler at any time) and never destroyed, so that receivers destroyed late in
// the process still find it.
struct Registry {
  GMutex mMutex;
  GHashMap<u32, GSignalBase*, true> mSignals;                                 // owns the signals
  GArray<GDelayedMessageBase*>* mDelayed = new GArray<GDelayedMessageBase*>;  // owns the messages
};

Registry& GetRegistry() {
  static Registry* const sRegistry = new Registry;
  return *sRegistry;
}

}  // namespace

std::atomic<const GSignalBase*> GSignalBase::sCache[GSignalBase::kCacheSize];

GDelayedMessageBase::~GDelayedMessageBase() = default;

GSignalBase::GSignalBase(u32 inID, const void* inMessageType)
    : mID(inID), mPending(false), mMessageType(inMessageType) {}

GSignalBase::~GSignalBase() = default;

GSignalBase* GSignalBase::FindSignal(u32 inID) {
  Registry& registry = GetRegistry();
  GMutexLocker lock(registry.mMutex);
  return registry.mSignals.Get(inID);
}

void GSignalBase::RegisterSignal(GSignalBase* inSignal) {
  Registry& registry = GetRegistry();
  GMutexLocker lock(registry.mMutex);
  // The earlier signal of the id goes: the cache must not hand it out meanwhile.
  std::atomic<const GSignalBase*>& slot = sCache[inSignal->mID % kCacheSize];
  slot.store(nullptr, std::memory_order_release);
  registry.mSignals.Insert(inSignal->mID, inSignal);
  slot.store(inSignal, std::memory_order_release);
}

GSignalBase* GSignalBase::FindOrCreate(u32 inID, const void* inMessageType, GSignalBase* (*inCreate)(u32)) {
  Registry& registry = GetRegistry();
  GMutexLocker lock(registry.mMutex);
  GSignalBase* signal = registry.mSignals.Get(inID);
  if (signal == nullptr) {
    signal = inCreate(inID);
    try {
      registry.mSignals.Insert(inID, signal);
    } catch (...) {
      delete signal;
      throw;
    }
  } else if (signal->mMessageType != inMessageType) {
    throw std::logic_error("signal " + std::to_string(inID) + " is used with two message types");
  }
  sCache[inID % kCacheSize].store(signal, std::memory_order_release);
  return signal;
}

void GSignalBase::PostDelayedMessage(GDelayedMessageBase* inMessage) {
  Registry& registry = GetRegistry();
  GMutexLocker lock(registry.mMutex);
  if (registry.mDelayed == nullptr) {
    delete inMessage;
    return;
  }
  try {
    registry.mDelayed->Append(inMessage);
  } catch (...) {
    delete inMessage;
    throw;
  }
}

void GSignalBase::CreateDelayedMessageList() {
  Registry& registry = GetRegistry();
  GMutexLocker lock(registry.mMutex);
  if (registry.mDelayed == nullptr) {
    registry.mDelayed = new GArray<GDelayedMessageBase*>;
  }
}

void GSignalBase::Shutdown() {
  Registry& registry = GetRegistry();
  GMutexLocker lock(registry.mMutex);
  if (GArray<GDelayedMessageBase*>* queue = registry.mDelayed) {
    registry.mDelayed = nullptr;
    for (i32 i = queue->mCount - 1; i >= 0; --i) {
      delete (*queue)[i];
    }
    delete queue;
  }
  for (std::atomic<const GSignalBase*>& slot : sCache) {
    slot.store(nullptr, std::memory_order_release);
  }
  registry.mSignals.RemoveAll();
}
