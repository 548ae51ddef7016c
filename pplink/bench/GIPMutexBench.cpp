// Lock and unlock of the inter-process mutex against a process-shared pthread mutex, alone and with a second
// process taking the same lock.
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

GBuffer BlockName() { return GBuffer(("B" + std::to_string(getpid())).c_str()); }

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
  Mutex mutex(3, BlockName());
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
  benchmark::RegisterBenchmark("LockUnlockUncontended/GIPMutex", GIPMutexUncontended)->Repetitions(3);
  benchmark::RegisterBenchmark("LockUnlockUncontended/pthread_pshared", PthreadUncontended)->Repetitions(3);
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
