// The main function of every benchmark program: runs the registered benchmarks and ends with the ratios of the
// program's own implementation to its peers.
#include <benchmark/benchmark.h>

#include "testing/BenchMain.h"
#include "testing/BenchRatios.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  if (kBenchProgram.mSetUp != nullptr && !kBenchProgram.mSetUp())
    return 1;
  if (kBenchProgram.mOwn == nullptr) {
    benchmark::RunSpecifiedBenchmarks();
  } else {
    BenchRatioReporter reporter(kBenchProgram.mOwn);
    benchmark::RunSpecifiedBenchmarks(&reporter);
  }
  if (kBenchProgram.mTearDown != nullptr)
    kBenchProgram.mTearDown();
  benchmark::Shutdown();
  return 0;
}
