// The process table filled to a size, for the growth of benchmarks that scan it.
#pragma once

#include <memory>
#include <vector>

#include "testing/ChildProcess.h"

namespace testsupport {

// The number of processes in /proc.
int CountProcesses();

// Sleeping children (`sleep` run as a process) that fill the table up to inTotal processes (none when the machine runs
// that many already); killed and reaped when the vector goes.
std::vector<std::unique_ptr<ChildProcess>> FillProcessTable(int inTotal);

}  // namespace testsupport
