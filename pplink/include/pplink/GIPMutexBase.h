// The inter-process mutex of a shared block, over a platform implementation of the lock segment.
#pragma once

#include "core/GBuffer.h"
#include "pplink/GIPCIdentifier.h"
#include "pplink/GIPCModule.h"

// The lock of one shared block: the platform implementation attached to the identifier
// GIPCModule::GetObjectPrefix(inPrefixIndex) + inName, plus the locked flag that its user keeps: set after
// Lock, cleared after Unlock. Destroying a locked mutex unlocks it. Not copyable; one thread at a time.
template <class Imp>
class GIPMutexBase : public Imp {
public:
  // Fails as the implementation's attach does, or with 40162 for a name outside the identifier characters.
  // inOwnerPid names the block's owner (0: none), whose unfinished segment is left alone while it runs.
  GIPMutexBase(u32 inPrefixIndex, const GBuffer& inName, i32 inOwnerPid = 0)
      : Imp(GIPCIdentifier(GIPCModule::GetObjectPrefix(inPrefixIndex)) + GIPCIdentifier(inName), inOwnerPid) {}
  ~GIPMutexBase() override {
    if (mLocked)
      Imp::Unlock();
  }
  GIPMutexBase(const GIPMutexBase&) = delete;
  GIPMutexBase& operator=(const GIPMutexBase&) = delete;

  bool IsLocked() const { return mLocked; }
  void SetLocked(bool inLocked) { mLocked = inLocked; }

private:
  bool mLocked = false;
};
