// Runs a program of the machine as a child and waits for it, for tests and benchmarks.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace installer::testing {

// What RunProgram gives when the child did not end within the limit (it is killed then).
constexpr int kProgramTimedOut = -2;

// Runs inArguments[0] (looked up in PATH when it has no "/") with the arguments and this process's environment,
// in the folder inFolder (empty: this process's), its standard output and error into the file inOutputPath (made
// anew; "/dev/null" drops them), and waits at most inLimit for its end: its exit status, 128 + the signal that
// ended it, -1 when it could not be started, or kProgramTimedOut.
int RunProgram(const std::vector<std::string>& inArguments, const std::string& inOutputPath,
               const std::string& inFolder = std::string(),
               std::chrono::milliseconds inLimit = std::chrono::milliseconds(120000));

}  // namespace installer::testing
