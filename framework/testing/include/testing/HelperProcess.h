// Helper executables of known command names, run as children for process-table tests and benchmarks.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

#include "testing/ChildProcess.h"

namespace testsupport {

// The helper whose command name is "PrinterProcessor" (16 characters, one more than Linux keeps).
const char* PrinterProcessorHelperPath();
// The helper whose command name is "SendricHelperLongNam" (20 characters).
const char* LongNameHelperPath();

// Runs the helper inPath as a child (as the user inUid when given, which needs root) until Stop, which closes
// its standard input and reaps it. Ready() is true once the child has said that it runs (waited for 10 seconds
// at most); the helpers end by themselves after 60 seconds.
class HelperProcess {
public:
  explicit HelperProcess(const std::string& inPath, std::optional<uid_t> inUid = std::nullopt);
  ~HelperProcess();
  HelperProcess(const HelperProcess&) = delete;
  HelperProcess& operator=(const HelperProcess&) = delete;

  // The child's pid, kept after Stop (it then no longer names a process).
  pid_t Pid() const { return mPid; }
  bool Ready() const { return mReady; }

  // Ends the child and reaps it.
  void Stop();

private:
  std::unique_ptr<ChildProcess> mChild;
  pid_t mPid = -1;
  int mInput = -1;
  bool mReady = false;
};

}  // namespace testsupport
