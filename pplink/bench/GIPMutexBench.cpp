// Lock and unlock of the inter-process mutex against a process-shared pthread mutex, alone and with a second
// process taking the same lock.
#include <csignal>
#include <string>

#include <pthread.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "core/GPlatform.h"
#include "pplink/GIPCModule.h"
#include "pplink/GIPMutexBase.h"
#include "pplink/PUNIXIPMutexImp.h"

namespace {

using Mutex = GIPMutexBase<PUNIXIPMutexImp>;

GBuffer BlockName()
{
  return GBuffer(("B" + std::to_string(getpid())).c_str());
}

pthread_mutex_t* MakeSharedPthreadMutex()
{
  void* address = mmap(nullptr, sizeof(pthread_mutex_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  auto* mutex = static_cast<pthread_mutex_t*>(address);
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
  pthread_mutex_init(mutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
  return mutex;
}

// A second process that takes and releases a lock in a loop until it is killed.
template <class Body>
pid_t StartRival(Body inBody)
{
  const pid_t pid = fork();
  if (pid == 0) {
    for (;;)
      inBody();
  }
  return pid;
}

void StopRival(pid_t inPid)
{
  kill(inPid, SIGKILL);
  waitpid(inPid, nullptr, 0);
}

void BM_GIPMutex_Uncontended(benchmark::State& state)
{
  Mutex mutex(3, BlockName());
  for (auto _ : state) {
    mutex.Lock();
    mutex.Unlock();
  }
}

void BM_PthreadShared_Uncontended(benchmark::State& state)
{
  pthread_mutex_t* mutex = MakeSharedPthreadMutex();
  for (auto _ : state) {
    pthread_mutex_lock(mutex);
    pthread_mutex_unlock(mutex);
  }
  pthread_mutex_destroy(mutex);
  munmap(mutex, sizeof(pthread_mutex_t));
}

void BM_GIPMutex_Contended(benchmark::State& state)
{
  Mutex mutex(3, BlockName());
  const pid_t rival = StartRival([&] {
    mutex.Lock();
    mutex.Unlock();
  });
  for (auto _ : state) {
    mutex.Lock();
    mutex.Unlock();
  }
  StopRival(rival);
}

void BM_PthreadShared_Contended(benchmark::State& state)
{
  pthread_mutex_t* mutex = MakeSharedPthreadMutex();
  const pid_t rival = StartRival([&] {
    pthread_mutex_lock(mutex);
    pthread_mutex_unlock(mutex);
  });
  for (auto _ : state) {
    pthread_mutex_lock(mutex);
    pthread_mutex_unlock(mutex);
  }
  StopRival(rival);
  munmap(mutex, sizeof(pthread_mutex_t));
}

BENCHMARK(BM_GIPMutex_Uncontended)->Repetitions(3);
BENCHMARK(BM_PthreadShared_Uncontended)->Repetitions(3);
BENCHMARK(BM_GIPMutex_Contended)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_PthreadShared_Contended)->Repetitions(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
  GPlatform::Init();
  GIPCModule::Init();
  const int result = RunWithRatios(argc, argv,
                                   {{"BM_GIPMutex_Uncontended", "BM_PthreadShared_Uncontended"},
                                    {"BM_GIPMutex_Contended", "BM_PthreadShared_Contended"}});
  GIPCModule::Terminate();
  GPlatform::Terminate();
  return result;
}
