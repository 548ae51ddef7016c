// Benchmark of an exception context's push and pop on the calling thread's stack (a record pointing to the
// caller's path, as a path scope makes) against a push and a pop on a thread_local vector of path pointers.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchRatios.h"
#include "core/GExceptionContext.h"
#include "core/GString.h"

namespace {

// A record like the path scope's: a pointer to the caller's path.
class GPathRecord : public GExceptionContext {
public:
  explicit GPathRecord(const GString& inPath) : mPath(&inPath) {}
  GStringID GetText() const override { return GStringID(*mPath); }

private:
  const GString* mPath;
};

void Scope(benchmark::State& state) {
  const GString path("/tmp/bench/file.txt");
  for (auto _ : state) {
    GExceptionContext::PushContext(new GPathRecord(path));
    benchmark::ClobberMemory();
    GExceptionContext::PopContext();
  }
}

thread_local std::vector<const GString*> tStack;

void ThreadLocalVector(benchmark::State& state) {
  const GString path("/tmp/bench/file.txt");
  for (auto _ : state) {
    tStack.push_back(&path);
    benchmark::ClobberMemory();
    tStack.pop_back();
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("PushPop/GExceptionContext", Scope)->Repetitions(5)->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("PushPop/thread_local vector", ThreadLocalVector)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true);
  benchmark::Initialize(&argc, argv);
  BenchRatioReporter reporter("GExceptionContext");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
