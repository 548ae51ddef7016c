// The short bounds and waits of the link's test programs.
#include "pplink/testing/ShortWaits.h"

#include "pplink/GPPIPCManager.h"

namespace ipctest {

GIPCTimings ShortTimings() {
  GIPCTimings timings;
  timings.mHoldLimit = std::chrono::milliseconds(1500);
  timings.mReadyTimeout = std::chrono::milliseconds(500);
  timings.mWaitStep = std::chrono::milliseconds(100);
  return timings;
}

std::chrono::milliseconds FullWait() { return GPPIPCManager::kWaitChecks * GIPCTimings::Get().mWaitStep; }

}  // namespace ipctest
