// One job's submission to several running stand-in Printer Processors: 1, 5, 20 and 50 that read at once, and
// one that reads beside 1 and 5 that never do. The submission serves the Printer Processors side by side, so
// its time stays about one check of the manager's wait (300 ms) however many read, and about one whole wait
// (3.3 s) however many never read. The summary at the end sets each row against the one with a single reader.
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "StandinProcess.h"
#include "core/GPathName.h"
#include "core/GString.h"
#include "pplink/GIPCModule.h"
#include "pplink/GPPIPCManager.h"
#include "pplink/GPPJob.h"
#include "pplink/GPPJobSender.h"
#include "testing/BenchMain.h"
#include "testing/TemporaryFolder.h"

namespace {

using ppstandin_test::StandinProcess;

std::unique_ptr<testsupport::TemporaryFolder> sFolder;
// The mean wall time of one submission, by row.
std::map<std::string, double> sSeconds;

// inReading stand-ins that read at once and inNever that never read, each logging to a file of its own.
std::vector<std::unique_ptr<StandinProcess>> StartStandins(int inReading, int inNever) {
  std::vector<std::unique_ptr<StandinProcess>> standins;
  for (int i = 0; i < inReading + inNever; ++i) {
    std::vector<std::string> arguments{"--log", sFolder->File("jobs" + std::to_string(standins.size()) + ".log")};
    if (i >= inReading)
      arguments.push_back("--never-read");
    standins.push_back(std::make_unique<StandinProcess>(arguments));
  }
  for (const auto& standin : standins) {
    if (!standin->WaitReady())
      return {};
  }
  return standins;
}

void Submit(benchmark::State& ioState, int inReading, int inNever, const std::string& inRow) {
  auto standins = StartStandins(inReading, inNever);
  if (standins.empty()) {
    ioState.SkipWithError("a stand-in Printer Processor did not get ready");
    return;
  }
  const GPPJob job(GString("designer"), GPathName("/tmp/Doc.pdf"), GString("Proof"), GString("10987"), 1, GString());
  GPPJobSender sender(&job);
  double seconds = 0;
  i64 jobs = 0;
  for (auto _ : ioState) {
    const auto start = std::chrono::steady_clock::now();
    const bool sent = sender.Send();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++jobs;
    if (!sent) {
      ioState.SkipWithError("the job was not delivered");
      break;
    }
  }
  ioState.counters["printer_processors"] = inReading + inNever;
  if (jobs > 0)
    sSeconds[inRow] = seconds / static_cast<double>(jobs);
  for (auto& standin : standins)
    standin->Stop();
}

void Reading(benchmark::State& ioState) {
  const int count = static_cast<int>(ioState.range(0));
  Submit(ioState, count, 0, std::to_string(count) + " reading");
}

void ReadingBesideNever(benchmark::State& ioState) {
  const int never = static_cast<int>(ioState.range(0));
  Submit(ioState, 1, never, "1 reading + " + std::to_string(never) + " never reading");
}

bool SetUp() {
  sFolder = std::make_unique<testsupport::TemporaryFolder>("ppstandin-bench-submission");
  GIPCModule::Init();
  GPPIPCManager::CreateInstance();
  if (GPPIPCManager::GetInstance() == nullptr)
    return false;
  benchmark::RegisterBenchmark("Submission/Reading", Reading)
      ->Arg(1)
      ->Arg(5)
      ->Arg(20)
      ->Arg(50)
      ->Iterations(3)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("Submission/ReadingBesideNeverReading", ReadingBesideNever)
      ->Arg(1)
      ->Arg(5)
      ->Iterations(2)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  return true;
}

void TearDown() {
  std::printf("\nsubmission (mean wall time)           seconds   against 1 reading\n");
  const double one = sSeconds.count("1 reading") != 0 ? sSeconds["1 reading"] : 0;
  for (const char* row : {"1 reading", "5 reading", "20 reading", "50 reading", "1 reading + 1 never reading",
                          "1 reading + 5 never reading"}) {
    if (sSeconds.count(row) == 0)
      continue;
    std::printf("%-36s %8.3f %10.2fx\n", row, sSeconds[row], one > 0 ? sSeconds[row] / one : 0.0);
  }
  GPPIPCManager::ReleaseInstance();
  GIPCModule::Terminate();
  sFolder.reset();
}

}  // namespace

const BenchProgram kBenchProgram{nullptr, &SetUp, &TearDown};
