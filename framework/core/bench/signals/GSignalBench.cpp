// Benchmarks of sending a signal to 1, 10 and 100 receivers, against a loop over a std::vector of
// std::function. At the end the ratio of the signal's time to the loop's time is printed.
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

void SignalSend(benchmark::State& state) {
  u64 count = 0;
  std::vector<std::unique_ptr<Counter>> receivers;
  for (int64_t i = 0; i < state.range(0); ++i) {
    receivers.push_back(std::make_unique<Counter>(count));
    receivers.back()->Subscribe(kSignalID);
  }
  for (auto _ : state) {
    GSignal<GEmptyMessage>::GetSignal(kSignalID)->Send(GEmptyMessage());  // as senders do: look up, send
    benchmark::DoNotOptimize(count);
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
                                   for (int n : {1, 10, 100}) {
                                     const std::string workload = "Send" + std::to_string(n);
                                     benchmark::RegisterBenchmark((workload + "/GSignal").c_str(), SignalSend)->Arg(n);
                                     benchmark::RegisterBenchmark((workload + "/std::function").c_str(), FunctionLoop)
                                         ->Arg(n);
                                   }
                                   return true;
                                 },
                                 nullptr};
