// The base of objects shared through an atomic use count.
#pragma once

#include <atomic>

#include "core/GTypes.h"

// Objects derived from this class are made with plain new and start with a use count of 0; each holder calls
// AddRef and, when done, Release. The Release that brings the count to 0 deletes the object on its thread.
// The count changes with atomic instructions only, so holders on any thread may add and release references.
class GThreadSafeRefCount {
public:
  GThreadSafeRefCount() : mRefCount(0) {}
  virtual ~GThreadSafeRefCount();
  GThreadSafeRefCount(const GThreadSafeRefCount&) = delete;
  GThreadSafeRefCount& operator=(const GThreadSafeRefCount&) = delete;

  // Raises the use count by one.
  void AddRef() { mRefCount.fetch_add(1, std::memory_order_relaxed); }
  // Lowers the use count by one and deletes the object when it reaches 0.
  void Release() {
    if (mRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
      delete this;
  }
  // The current use count.
  i32 GetRefCount() const { return mRefCount.load(std::memory_order_acquire); }

private:
  std::atomic<i32> mRefCount;
};
