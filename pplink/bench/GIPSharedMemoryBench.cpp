// One open and close cycle of a shared block (mailbox-sized) against raw shm_open, ftruncate and mmap.
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "core/GPlatform.h"
#include "pplink/GIPCModule.h"
#include "pplink/GIPSharedMemory.h"
#include "testing/BenchMain.h"

namespace {

constexpr u32 kUserSize = 32768;

// Appending the pid keeps the name unique per process, so concurrent benchmark runs never share a
// block; pid 4242 gives "S4242".
std::string BlockName() { return "S" + std::to_string(getpid()); }

void GIPSharedMemoryCycle(benchmark::State& state) {
  const GBuffer name(BlockName().c_str());
  for (auto _ : state) {
    bool created = false;
    // The block is made and destroyed inside one iteration, so each pass times a whole open and
    // close.
    GIPSharedMemory block(GBuffer(), name, kUserSize, created);
    benchmark::DoNotOptimize(created);
  }
}

void RawShmCycle(benchmark::State& state) {
  // "VorShD" is the data-segment prefix that GIPCModule::GetObjectPrefix gives for index 2.
  const std::string name = "/VorShD" + BlockName();
  const size_t size = kUserSize + 4108;
  for (auto _ : state) {
    // O_EXCL makes this open fail while a segment of this name still exists, so the shm_unlink at
    // the end of each iteration must come before the next one.
    const int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0777);
    if (ftruncate(fd, static_cast<off_t>(size)) != 0)
      state.SkipWithError("ftruncate");
    void* address = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    static_cast<u32*>(address)[0] = static_cast<u32>(size);
    munmap(address, size);
    close(fd);
    shm_unlink(name.c_str());
  }
}

}  // namespace

const BenchProgram kBenchProgram{
    "GIPSharedMemory",
    [] {
      benchmark::RegisterBenchmark("CreateAndClose/GIPSharedMemory", GIPSharedMemoryCycle)->Repetitions(3);
      benchmark::RegisterBenchmark("CreateAndClose/shm_open_mmap", RawShmCycle)->Repetitions(3);
      GPlatform::Init();
      GIPCModule::Init();
      return true;
    },
    [] {
      // Terminates in the reverse order of the Init calls in the setup.
      GIPCModule::Terminate();
      GPlatform::Terminate();
    }};
