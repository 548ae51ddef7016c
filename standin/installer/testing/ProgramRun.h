// Runs a program of the machine as a child and waits for it, for tests and benchmarks.
#pragma once

#include <string>
#include <vector>

namespace installer::testing {

// Runs inArguments[0] (looked up in PATH when it has no "/") with the arguments and this process's environment,
// its standard output and error into the file inOutputPath (made anew; "/dev/null" drops them), and waits for
// its end: its exit status, 128 + the signal that ended it, or -1 when it could not be started.
int RunProgram(const std::vector<std::string>& inArguments, const std::string& inOutputPath);

}  // namespace installer::testing
