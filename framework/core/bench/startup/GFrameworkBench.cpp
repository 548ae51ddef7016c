// Benchmark of one full start and stop of the framework (platform layer, singletons, built-in string tables,
// services, and the allocator trim of the stop), and of an inner Init/Terminate pair while it runs, which
// only counts and trims. Times are printed per cycle; there is no peer.
#include <benchmark/benchmark.h>

#include "core/GFramework.h"
#include "testing/BenchMain.h"

namespace {

void FullCycle(benchmark::State& state) {
  for (auto _ : state) {
    GFramework::Init();
    GFramework::Terminate();
  }
}

void InnerCycle(benchmark::State& state) {
  GFramework::Init();
  for (auto _ : state) {
    GFramework::Init();
    GFramework::Terminate();
  }
  GFramework::Terminate();
}

}  // namespace

BENCHMARK(FullCycle)->Unit(benchmark::kMillisecond);
BENCHMARK(InnerCycle)->Unit(benchmark::kMicrosecond);
const BenchProgram kBenchProgram{nullptr, nullptr, nullptr};
