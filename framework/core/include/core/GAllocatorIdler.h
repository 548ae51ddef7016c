// The receiver that trims the pooled allocator when the process is idle.
#pragma once

#include "core/GEmptyMessage.h"
#include "core/GReceiver.h"

// Trims the allocator (at most 1000 cached blocks) whenever the idle signal is sent. One idler at most is
// installed at a time.
class GAllocatorIdler : public GReceiver<GEmptyMessage> {
public:
  // The idle signal (GEmptyMessage).
  static constexpr u32 kIdleSignalID = 100;

  // Subscribes to the idle signal.
  GAllocatorIdler();

  // GAllocator::IdleTrim; the id is not looked at.
  void Receive(u32 inSignalID, const GEmptyMessage& inMessage) override;

  // Deletes the installed idler and installs inIdler (null allowed). Installing the installed idler again
  // changes nothing.
  static void SetInstance(GAllocatorIdler* inIdler);
};
