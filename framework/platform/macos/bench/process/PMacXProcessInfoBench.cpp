// Finding processes by name: PMacXProcessInfo::FindProcessIDs against running `pgrep -x` as a process, both
// over the whole process table while a helper named "PrinterProcessor" runs. pgrep sees Linux's 15-character
// command name, so it is asked for "PrinterProcesso". At the end the ratios of FindProcessIDs' time to
// pgrep's are printed.
//
// Growth: the table filled with sleeping children up to 150 and 1,000 processes (or left as it is when the
// machine runs more already; the counter `processes` says how many there were), scanned hot (the same
// processes again and again) and cold (children made anew before each scan, so the kernel meets each
// process's files for the first time). The CPU column is the scan's own CPU time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/GString.h"
#include "platform/PMacXProcessInfo.h"
#include "testing/BenchMain.h"
#include "testing/ChildProcess.h"
#include "testing/HelperProcess.h"
#include "testing/ProcessTableFill.h"
#include "testing/TestEncodings.h"

extern char** environ;

namespace {

void FindProcessIDs(benchmark::State& state, bool inOwnUserOnly) {
  PMacXProcessInfo info;
  GArray<i32> pids;
  const GString name("PrinterProcessor");
  for (auto _ : state) {
    info.FindProcessIDs(name, pids, inOwnUserOnly);
    benchmark::DoNotOptimize(pids.mCount);
  }
  if (pids.mCount == 0)
    state.SkipWithError("the helper was not found");
}

// Runs pgrep with its output thrown away and waits for it.
void Pgrep(benchmark::State& state, bool inOwnUserOnly) {
  const std::string uid = std::to_string(getuid());
  std::vector<const char*> args = {"pgrep", "-x"};
  if (inOwnUserOnly) {
    args.push_back("-U");
    args.push_back(uid.c_str());
  }
  args.push_back("PrinterProcesso");
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, "pgrep", &actions, nullptr, const_cast<char* const*>(args.data()), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("pgrep did not find the helper");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}

void ScanHot(benchmark::State& state) {
  const auto children = testsupport::FillProcessTable(static_cast<int>(state.range(0)));
  state.counters["processes"] = testsupport::CountProcesses();
  FindProcessIDs(state, false);
}

void ScanCold(benchmark::State& state) {
  PMacXProcessInfo info;
  GArray<i32> pids;
  const GString name("PrinterProcessor");
  int processes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto children = testsupport::FillProcessTable(static_cast<int>(state.range(0)));
    processes = testsupport::CountProcesses();
    state.ResumeTiming();
    info.FindProcessIDs(name, pids, false);
    benchmark::DoNotOptimize(pids.mCount);
    state.PauseTiming();
    children.clear();
    state.ResumeTiming();
  }
  state.counters["processes"] = processes;
}

}  // namespace

BENCHMARK_CAPTURE(FindProcessIDs, AllUsers, false)->Name("AllUsers/FindProcessIDs")->UseRealTime();
BENCHMARK_CAPTURE(Pgrep, AllUsers, false)->Name("AllUsers/pgrep")->UseRealTime();
BENCHMARK_CAPTURE(FindProcessIDs, OwnUser, true)->Name("OwnUser/FindProcessIDs")->UseRealTime();
BENCHMARK_CAPTURE(Pgrep, OwnUser, true)->Name("OwnUser/pgrep")->UseRealTime();
// The growth runs last: the helper lives for a minute at most, which the cold runs alone may take.
BENCHMARK(ScanHot)->Name("ScanHot/FindProcessIDs")->Arg(150)->Arg(1000);
BENCHMARK(ScanCold)->Name("ScanCold/FindProcessIDs")->Arg(150)->Arg(1000)->Iterations(20);

namespace {

using testsupport::HelperProcess;

std::unique_ptr<testsupport::TestEncodings> sEncodings;
std::unique_ptr<HelperProcess> sHelper;

bool SetUp() {
  sEncodings = std::make_unique<testsupport::TestEncodings>();
  sHelper = std::make_unique<HelperProcess>(testsupport::PrinterProcessorHelperPath());
  if (!sHelper->Ready()) {
    std::fprintf(stderr, "the helper process did not start\n");
    return false;
  }
  return true;
}

}  // namespace

const BenchProgram kBenchProgram{"FindProcessIDs", &SetUp, [] {
                                   sHelper.reset();
                                   sEncodings.reset();
                                 }};
