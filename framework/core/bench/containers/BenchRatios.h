// A console reporter for benchmarks named "Workload/Implementation" that ends with the ratio of our time to
// the peer's time for every workload, taken from the same run (medians when repetitions are asked for).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class BenchRatios : public benchmark::ConsoleReporter {
public:
  explicit BenchRatios(std::vector<std::string> inOurs) : mOurs(std::move(inOurs)) {}

  void ReportRuns(const std::vector<Run>& inRuns) override {
    ConsoleReporter::ReportRuns(inRuns);
    for (const Run& run : inRuns) {
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!run.error_occurred && (single || median))
        mTimes[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nOur time / peer time (below 1: ours is faster)\n");
    for (const auto& [name, time] : mTimes) {
      const size_t slash = name.rfind('/');
      if (slash == std::string::npos || IsOurs(name.substr(slash + 1)) || time <= 0)
        continue;
      const std::string workload = name.substr(0, slash);
      for (const std::string& ours : mOurs) {
        const auto own = mTimes.find(workload + "/" + ours);
        if (own != mTimes.end())
          std::printf("  %-32s %-10s vs %-20s %.2f\n", workload.c_str(), ours.c_str(),
                      name.substr(slash + 1).c_str(), own->second / time);
      }
    }
  }

private:
  bool IsOurs(const std::string& inName) const {
    for (const std::string& ours : mOurs) {
      if (ours == inName)
        return true;
    }
    return false;
  }

  std::vector<std::string> mOurs;
  std::map<std::string, double> mTimes;
};

// The main of a benchmark program whose own implementations are named inOurs.
inline int RunBenchmarksWithRatios(int argc, char** argv, std::vector<std::string> inOurs) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  BenchRatios reporter(std::move(inOurs));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
