// A console reporter that keeps every benchmark's time so that a program can print its ratios to the peers.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& inRuns) override
  {
    for (const Run& run : inRuns) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean")
        continue;
      mTimes[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(inRuns);
  }

  // Prints ours / peer for every pair whose two times were measured.
  void PrintRatios(const std::vector<std::pair<std::string, std::string>>& inPairs) const
  {
    for (const auto& pair : inPairs) {
      const auto ours = mTimes.find(pair.first);
      const auto peer = mTimes.find(pair.second);
      if (ours == mTimes.end() || peer == mTimes.end() || peer->second <= 0)
        continue;
      std::printf("ratio %s / %s = %.2f\n", pair.first.c_str(), pair.second.c_str(), ours->second / peer->second);
    }
  }

private:
  std::map<std::string, double> mTimes;
};

// Runs the registered benchmarks (three repetitions unless the command line says otherwise) and prints the
// ratios of the pairs.
inline int RunWithRatios(int inArgc, char** inArgv, const std::vector<std::pair<std::string, std::string>>& inPairs)
{
  benchmark::Initialize(&inArgc, inArgv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(inPairs);
  benchmark::Shutdown();
  return 0;
}
