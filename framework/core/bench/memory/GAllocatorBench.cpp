// Benchmarks of the pooled allocator.
#include <benchmark/benchmark.h>

#include "core/GAllocator.h"

static void BM_GAllocator_Pair64(benchmark::State& state) {
  GAllocator* a = GAllocator::GetInstance();
  for (auto _ : state) {
    void* p = a->Allocate(64);
    benchmark::DoNotOptimize(p);
    a->Free(p, 64);
  }
}
BENCHMARK(BM_GAllocator_Pair64);

BENCHMARK_MAIN();
