// Benchmark of an exception-context path scope (a push and a pop on the calling thread's stack) against a push
// and a pop on a thread_local vector of path pointers, on one thread and on four (each with its own stack; the
// scope's records come from the allocator that all threads share). Run the one-thread and four-thread cases in
// separate invocations:
//   gcore_bench_exception_context --benchmark_filter='threads:1$'
//   gcore_bench_exception_context --benchmark_filter='threads:4$'
#include <benchmark/benchmark.h>

#include <vector>

#include "core/GExceptionContext.h"
#include "core/GPathName.h"
#include "testing/BenchMain.h"

namespace {

void Scope(benchmark::State& state) {
  const GPathName path("/tmp/bench/file.txt");
  for (auto _ : state) {
    GExceptionContextScope scope(path);
    benchmark::ClobberMemory();
  }
}

thread_local std::vector<const GPathName*> tStack;

void ThreadLocalVector(benchmark::State& state) {
  const GPathName path("/tmp/bench/file.txt");
  for (auto _ : state) {
    tStack.push_back(&path);
    benchmark::ClobberMemory();
    tStack.pop_back();
  }
}

}  // namespace

const BenchProgram kBenchProgram{"GExceptionContextScope",
                                 [] {
                                   for (int threads : {1, 4}) {
                                     benchmark::RegisterBenchmark("PushPop/GExceptionContextScope", Scope)
                                         ->Repetitions(5)
                                         ->ReportAggregatesOnly(true)
                                         ->Threads(threads)
                                         ->UseRealTime();
                                     benchmark::RegisterBenchmark("PushPop/thread_local vector", ThreadLocalVector)
                                         ->Repetitions(5)
                                         ->ReportAggregatesOnly(true)
                                         ->Threads(threads)
                                         ->UseRealTime();
                                   }
                                   return true;
                                 },
                                 nullptr};
