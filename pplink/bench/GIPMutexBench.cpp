// Lock and unlock of the inter-process mutex against a process-shared pthread mutex, alone and with a second
// process taking the same lock. The uncontended pair also runs on four threads, each with a mutex of its own
// (an inter-process mutex is used by one thread at a time); run the one-thread and four-thread cases in
// separate invocations:
//   pplink_bench_mutex --benchmark_filter='threads:1$'
//   pplink_bench_mutex --benchmark_filter='threads:4$'
#include <memory>
#include <string>

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "core/GPlatform.h"
#include "pplink/GIPCModule.h"
#include "pplink/GIPMutexBase.h"
#include "pplink/PUNIXIPMutexImp.h"
#include "testing/BenchMain.h"
#include "testing/ChildProcess.h"

namespace {

using Mutex = GIPMutexBase<PUNIXIPMutexImp>;

// A block name of this process's own, one per thread of a case.
GBuffer BlockName(int inThread = 0) {
  return GBuffer(("B" + std::to_string(getpid()) + "T" + std::to_string(inThread)).c_str());
}

pthread_mutex_t* MakeSharedPthreadMutex() {
  void* address = mmap(nullptr, sizeof(pthread_mutex_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  auto* mutex = static_cast<pthread_mutex_t*>(address);
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
  pthread_mutex_init(mutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
  return mutex;
}

// A second process that takes and releases a lock in a loop until it is killed, when the rival goes.
template <class Body>
std::unique_ptr<testsupport::ChildProcess> StartRival(Body inBody) {
  return std::make_unique<testsupport::ChildProcess>([&]() -> int {
    for (;;)
      inBody();
  });
}

void GIPMutexUncontended(benchmark::State& state) {
  Mutex mutex(3, BlockName(state.thread_index()));
  for (auto _ : state) {
    mutex.Lock();
    mutex.Unlock();
  }
}

void PthreadUncontended(benchmark::State& state) {
  pthread_mutex_t* mutex = MakeSharedPthreadMutex();
  for (auto _ : state) {
    pthread_mutex_lock(mutex);
    pthread_mutex_unlock(mutex);
  }
  pthread_mutex_destroy(mutex);
  munmap(mutex, sizeof(pthread_mutex_t));
}

void GIPMutexContended(benchmark::State& state) {
  Mutex mutex(3, BlockName());
  const auto rival = StartRival([&] {
    mutex.Lock();
    mutex.Unlock();
  });
  for (auto _ : state) {
    mutex.Lock();
    mutex.Unlock();
  }
}

void PthreadContended(benchmark::State& state) {
  pthread_mutex_t* mutex = MakeSharedPthreadMutex();
  auto rival = StartRival([&] {
    pthread_mutex_lock(mutex);
    pthread_mutex_unlock(mutex);
  });
  for (auto _ : state) {
    pthread_mutex_lock(mutex);
    pthread_mutex_unlock(mutex);
  }
  rival.reset();
  munmap(mutex, sizeof(pthread_mutex_t));
}

}  // namespace

// The contended pair runs with a rival process; run it on its own (--benchmark_filter=Contended) for figures
// undisturbed by the uncontended runs.
namespace {

bool SetUp() {
  for (int threads : {1, 4}) {
    benchmark::RegisterBenchmark("LockUnlockUncontended/GIPMutex", GIPMutexUncontended)
        ->Repetitions(3)
        ->Threads(threads)
        ->UseRealTime();
    benchmark::RegisterBenchmark("LockUnlockUncontended/pthread_pshared", PthreadUncontended)
        ->Repetitions(3)
        ->Threads(threads)
        ->UseRealTime();
  }
  benchmark::RegisterBenchmark("LockUnlockContended/GIPMutex", GIPMutexContended)->Repetitions(3)->UseRealTime();
  benchmark::RegisterBenchmark("LockUnlockContended/pthread_pshared", PthreadContended)->Repetitions(3)->UseRealTime();
  GPlatform::Init();
  GIPCModule::Init();
  return true;
}

void TearDown() {
  GIPCModule::Terminate();
  GPlatform::Terminate();
}

}  // namespace

const BenchProgram kBenchProgram{"GIPMutex", &SetUp, &TearDown};
