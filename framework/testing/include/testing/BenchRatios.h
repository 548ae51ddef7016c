// A console reporter for Google Benchmark that ends the run with the ratios of one implementation's times to
// its peers' times. Benchmarks are named "<workload>/<implementation>"; runs of the same workload and thread
// count are compared (medians when the run is repeated).
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

class BenchRatioReporter : public benchmark::ConsoleReporter {
public:
  explicit BenchRatioReporter(std::string inOwn) : mOwn(std::move(inOwn)) {}

  void ReportRuns(const std::vector<Run>& inRuns) override {
    ConsoleReporter::ReportRuns(inRuns);
    for (const Run& run : inRuns) {
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const std::string& name = run.run_name.function_name;
      const size_t slash = name.rfind('/');
      if (!run.error_occurred && (single || median) && slash != std::string::npos) {
        mTimes[{name.substr(0, slash), run.run_name.threads}][name.substr(slash + 1)] = run.GetAdjustedRealTime();
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%s time / peer time (below 1: %s faster)\n", mOwn.c_str(), mOwn.c_str());
    for (const auto& [workload, times] : mTimes) {
      const auto own = times.find(mOwn);
      if (own == times.end()) {
        continue;
      }
      for (const auto& [peer, time] : times) {
        if (peer != mOwn && time > 0) {
          std::printf("  %-28s %-10s %-22s %.2f\n", workload.first.c_str(), workload.second.c_str(), peer.c_str(),
                      own->second / time);
        }
      }
    }
  }

private:
  std::string mOwn;
  std::map<std::pair<std::string, std::string>, std::map<std::string, double>> mTimes;
};
