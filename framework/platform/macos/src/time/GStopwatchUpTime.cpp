// The stopwatch's clock: the system's up-time in seconds.
#include "core/GStopwatch.h"
#include "standin/Clock.h"

double GStopwatch::GetUpTime() { return static_cast<double>(standin::AbsoluteToNanoseconds(standin::UpTime())) / 1e9; }
