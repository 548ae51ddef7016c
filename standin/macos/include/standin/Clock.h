// The CoreServices clock: the system's up-time as an absolute time, and its conversion to nanoseconds.
#pragma once

#include <cstdint>

namespace standin {

// An absolute time of the system clock.
struct AbsoluteTime {
  uint64_t value;
};

// The time since the system started, not counting time asleep.
AbsoluteTime UpTime();
// An absolute time in nanoseconds.
uint64_t AbsoluteToNanoseconds(AbsoluteTime inTime);

}  // namespace standin
