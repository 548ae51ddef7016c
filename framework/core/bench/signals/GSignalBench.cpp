// Benchmarks of sending a signal to 1, 10 and 100 receivers, against a loop over a std::vector of
// std::function. With four threads, all of them send on the one signal (its lock taken in turn) while each
// loop runs over a vector of its own. Run the one-thread and four-thread cases in separate invocations:
//   gcore_bench_signals --benchmark_filter='threads:1$' --benchmark_repetitions=5
//   gcore_bench_signals --benchmark_filter='threads:4$' --benchmark_repetitions=5
// At the end the ratio of the signal's time to the loop's time is printed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/GEmptyMessage.h"
#include "core/GReceiver.h"
#include "core/GSignal.h"
#include "testing/BenchMain.h"

namespace {

constexpr u32 kSignalID = 7001;

class Counter : public GReceiver<GEmptyMessage> {
public:
  explicit Counter(u64& ioCount) : mCount(ioCount) {}
  void Receive(u32, const GEmptyMessage&) override { ++mCount; }

private:
  u64& mCount;
};

// The receivers of the running case, made by its first thread; their count is touched under the signal's lock.
u64 sCount = 0;
std::vector<std::unique_ptr<Counter>> sReceivers;

void SignalSend(benchmark::State& state) {
  if (state.thread_index() == 0) {
    for (int64_t i = 0; i < state.range(0); ++i) {
      sReceivers.push_back(std::make_unique<Counter>(sCount));
      sReceivers.back()->Subscribe(kSignalID);
    }
  }
  for (auto _ : state) {
    GSignal<GEmptyMessage>::GetSignal(kSignalID)->Send(GEmptyMessage());  // as senders do: look up, send
  }
  if (state.thread_index() == 0) {
    sReceivers.clear();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void FunctionLoop(benchmark::State& state) {
  u64 count = 0;
  std::vector<std::function<void(u32, const GEmptyMessage&)>> receivers;
  for (int64_t i = 0; i < state.range(0); ++i) {
    receivers.emplace_back([&count](u32, const GEmptyMessage&) { ++count; });
  }
  for (auto _ : state) {
    for (const auto& receive : receivers) {
      receive(kSignalID, GEmptyMessage());
    }
    benchmark::DoNotOptimize(count);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

const BenchProgram kBenchProgram{"GSignal",
                                 [] {
                                   for (int threads : {1, 4}) {
                                     for (int n : {1, 10, 100}) {
                                       const std::string workload = "Send" + std::to_string(n);
                                       benchmark::RegisterBenchmark((workload + "/GSignal").c_str(), SignalSend)
                                           ->Arg(n)
                                           ->Threads(threads)
                                           ->UseRealTime();
                                       benchmark::RegisterBenchmark((workload + "/std::function").c_str(), FunctionLoop)
                                           ->Arg(n)
                                           ->Threads(threads)
                                           ->UseRealTime();
                                     }
                                   }
                                   return true;
                                 },
                                 nullptr};
