// The allocator's idle-time trim.
#include "core/GAllocatorIdler.h"

#include "core/GAllocator.h"

namespace {
GAllocatorIdler* sInstalled = nullptr;
}  // namespace

GAllocatorIdler::GAllocatorIdler() { Subscribe(kIdleSignalID); }

void GAllocatorIdler::Receive(u32, const GEmptyMessage&) { GAllocator::GetInstance()->IdleTrim(); }

void GAllocatorIdler::SetInstance(GAllocatorIdler* inIdler) {
  if (inIdler == sInstalled) {
    return;  // deleting it first would install a deleted idler
  }
  GAllocatorIdler* old = sInstalled;
  sInstalled = inIdler;
  delete old;
}
