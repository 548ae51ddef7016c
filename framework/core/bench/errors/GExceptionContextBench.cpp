// Benchmark of an exception-context path scope (a push and a pop on the calling thread's stack) against a push
// and a pop on a thread_local vector of path pointers.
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
                                   benchmark::RegisterBenchmark("PushPop/GExceptionContextScope", Scope)
                                       ->Repetitions(5)
                                       ->ReportAggregatesOnly(true);
                                   benchmark::RegisterBenchmark("PushPop/thread_local vector", ThreadLocalVector)
                                       ->Repetitions(5)
                                       ->ReportAggregatesOnly(true);
                                   return true;
                                 },
                                 nullptr};
