// Programs run as processes by the plug-in's benchmarks, as the peers they are measured against.
#pragma once

#include <string>
#include <vector>

namespace pluginbench {

// Runs a program (looked up in PATH) with its standard output into a pipe that is read and dropped and waits for
// it; false when it cannot be started or does not end with 0.
bool RunDiscardingOutput(const std::vector<std::string>& inArguments);

}  // namespace pluginbench
