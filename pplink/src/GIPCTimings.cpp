// The link's wait bounds and the values a test puts in force.
#include "pplink/GIPCTimings.h"

namespace {

GIPCTimings sTimings;

}  // namespace

const GIPCTimings& GIPCTimings::Get() { return sTimings; }

void GIPCTimings::SetForTesting(const GIPCTimings& inTimings) { sTimings = inTimings; }

void GIPCTimings::ResetForTesting() { sTimings = GIPCTimings(); }
