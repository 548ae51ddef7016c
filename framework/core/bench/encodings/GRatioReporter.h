// A Google Benchmark console reporter that ends with the ratio of the framework's time to each peer's time.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Benchmarks are named "workload/peer"; the framework's own runs use the peer name "framework". After the usual
// console output, the ratio framework time / peer time of every workload is printed (medians when repeated);
// below 1 means the framework is faster.
class GRatioReporter : public benchmark::ConsoleReporter {
 public:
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
    std::printf("\nframework time / peer time (below 1: the framework is faster)\n");
    for (const auto& [name, time] : mTimes) {
      const size_t slash = name.rfind('/');
      if (slash == std::string::npos || name.compare(slash + 1, std::string::npos, "framework") == 0)
        continue;
      const std::string workload = name.substr(0, slash);
      const auto own = mTimes.find(workload + "/framework");
      if (own != mTimes.end() && time > 0)
        std::printf("  %-40s %-10s %.2f\n", workload.c_str(), name.substr(slash + 1).c_str(), own->second / time);
    }
  }

 private:
  std::map<std::string, double> mTimes;
};

// Runs the registered benchmarks with GRatioReporter; the body of a benchmark program's main.
inline int GRunBenchmarksWithRatios(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  GRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
