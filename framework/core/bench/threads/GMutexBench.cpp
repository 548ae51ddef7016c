// Benchmarks of the recursive mutex against std::mutex and std::recursive_mutex: an uncontended lock+unlock,
// a nested one (lock, lock, unlock, unlock), and a short hold taken by every thread in turn. Run the one-thread
// and the four-thread cases in separate invocations on a busy machine:
//   gcore_bench_mutex --benchmark_filter='threads:1$' --benchmark_repetitions=5
//   gcore_bench_mutex --benchmark_filter='threads:4$' --benchmark_repetitions=5
// At the end the ratio of GMutex's time to each peer's time of the same case is printed.
#include <mutex>
#include <string>

#include <benchmark/benchmark.h>

#include "core/GMutex.h"
#include "testing/BenchMain.h"

namespace {

template <class Mutex>
struct Shared {
  static Mutex sMutex;
  static u64 sCounter;
};
template <class Mutex>
Mutex Shared<Mutex>::sMutex;
template <class Mutex>
u64 Shared<Mutex>::sCounter = 0;

void Take(GMutex& inMutex) { inMutex.Lock(); }
void Give(GMutex& inMutex) { inMutex.Unlock(); }
template <class Mutex>
void Take(Mutex& inMutex) {
  inMutex.lock();
}
template <class Mutex>
void Give(Mutex& inMutex) {
  inMutex.unlock();
}

// One lock+unlock of a mutex of the thread's own.
template <class Mutex>
void Uncontended(benchmark::State& state) {
  Mutex mutex;
  for (auto _ : state) {
    Take(mutex);
    benchmark::ClobberMemory();
    Give(mutex);
  }
}

// Lock, lock again, unlock twice.
template <class Mutex>
void Nested(benchmark::State& state) {
  Mutex mutex;
  for (auto _ : state) {
    Take(mutex);
    Take(mutex);
    benchmark::ClobberMemory();
    Give(mutex);
    Give(mutex);
  }
}

// A counter incremented under one mutex shared by every thread of the case.
template <class Mutex>
void SharedHold(benchmark::State& state) {
  for (auto _ : state) {
    Take(Shared<Mutex>::sMutex);
    ++Shared<Mutex>::sCounter;
    Give(Shared<Mutex>::sMutex);
  }
}

template <class Mutex>
void Register(const std::string& inName) {
  for (int threads : {1, 4}) {
    benchmark::RegisterBenchmark(("Uncontended/" + inName).c_str(), Uncontended<Mutex>)
        ->Threads(threads)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("Shared/" + inName).c_str(), SharedHold<Mutex>)->Threads(threads)->UseRealTime();
  }
}

template <class Mutex>
void RegisterNested(const std::string& inName) {
  for (int threads : {1, 4}) {
    benchmark::RegisterBenchmark(("Nested/" + inName).c_str(), Nested<Mutex>)->Threads(threads)->UseRealTime();
  }
}

}  // namespace

const BenchProgram kBenchProgram{"GMutex",
                                 [] {
                                   Register<GMutex>("GMutex");
                                   Register<std::mutex>("std::mutex");
                                   Register<std::recursive_mutex>("std::recursive_mutex");
                                   RegisterNested<GMutex>("GMutex");
                                   RegisterNested<std::recursive_mutex>("std::recursive_mutex");
                                   return true;
                                 },
                                 nullptr};
