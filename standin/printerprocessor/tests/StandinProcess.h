// Helpers of the stand-in's tests: the PrinterProcessor executable as a child process.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

#include "testing/ChildProcess.h"

namespace ppstandin_test {

using std::chrono::milliseconds;

// A PrinterProcessor started with "--end-with-parent" and the given arguments (and, when inHome is not empty,
// HOME set to it); its standard output comes to the test through a pipe, its standard error goes to the file
// inErrorPath or, when that is empty, where the test's goes. The destructor kills and reaps it when it still
// runs.
class StandinProcess {
public:
  StandinProcess(const std::vector<std::string>& inArguments, const std::string& inHome = std::string(),
                 const std::string& inErrorPath = std::string());
  ~StandinProcess();
  StandinProcess(const StandinProcess&) = delete;
  StandinProcess& operator=(const StandinProcess&) = delete;

  // The stand-in's pid; -1 once it has been reaped.
  pid_t GetPid() const { return mChild.GetPid(); }
  // True when the stand-in said within inLimit that its mailboxes are listed.
  bool WaitReady(milliseconds inLimit = milliseconds(20000));
  // Sends inSignal.
  void Signal(int inSignal) const { mChild.Signal(inSignal); }
  // Reaps the stand-in; its exit code, or -1 when it had to be killed after inLimit or died of a signal.
  int Wait(milliseconds inLimit = milliseconds(20000)) { return mChild.Wait(inLimit); }
  // SIGTERM, then Wait.
  int Stop(milliseconds inLimit = milliseconds(20000));

private:
  int mOutput;
  testsupport::ChildProcess mChild;
};

// Runs the stand-in to its end; its exit code (-1 as for Wait) and its standard error.
std::pair<int, std::string> RunStandin(const std::vector<std::string>& inArguments,
                                       const std::string& inHome = std::string());

}  // namespace ppstandin_test
