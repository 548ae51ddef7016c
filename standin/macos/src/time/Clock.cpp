// The up-time clock over CLOCK_MONOTONIC, which like the system's up-time stands still while the machine sleeps.
#include "standin/Clock.h"

#include <time.h>

namespace standin {

AbsoluteTime UpTime() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return AbsoluteTime{static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec)};
}

uint64_t AbsoluteToNanoseconds(AbsoluteTime inTime) { return inTime.value; }

}  // namespace standin
