// "AI Context Suite": the host's main window.
#include "SuiteTables.h"

#include "HostCall.h"

namespace aihost {

namespace {

ASErr GetPlatformAppWindow(AIWindowRef* outWindow) {
  return HostCall(kAIContextSuite, 1, [&](IllustratorHost& host) {
    *Required(outWindow, "the window") = host.Settings().mMainWindow;
    return kNoErr;
  });
}

}  // namespace

const AIContextSuite& ContextSuiteTable() {
  static const AIContextSuite table{&GetPlatformAppWindow};
  return table;
}

}  // namespace aihost
