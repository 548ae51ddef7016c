// Benchmarks of the pooled allocator against the C library's malloc, operator new and, when their libraries
// are on the machine, mimalloc and tcmalloc (loaded privately, so they do not replace malloc for the others).
//
// Workload: 4096 blocks of random sizes allocated, then freed in the same order; and one 64-byte
// allocate+free pair. Every case runs with one thread and with four; run the two kinds in separate
// invocations on a busy machine:
//   gcore_bench_allocator --benchmark_filter='threads:1$' --benchmark_repetitions=5
//   gcore_bench_allocator --benchmark_filter='threads:4$' --benchmark_repetitions=5
// At the end the ratio of GAllocator's time to each peer's time of the same case is printed (medians when
// repeated); below 1 means GAllocator is faster.
#include <dlfcn.h>

#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/GAllocator.h"
#include "testing/BenchMain.h"

namespace {

struct Peer {
  const char* name;
  void* (*allocate)(size_t);
  void (*release)(void*, size_t);
};

void* GAlloc(size_t inSize) { return GAllocator::GetInstance()->Allocate(inSize); }
void GFree(void* inPtr, size_t inSize) { GAllocator::GetInstance()->Free(inPtr, inSize); }
void* Malloc(size_t inSize) { return std::malloc(inSize); }
void Free(void* inPtr, size_t) { std::free(inPtr); }
void* New(size_t inSize) { return ::operator new(inSize); }
void Delete(void* inPtr, size_t inSize) { ::operator delete(inPtr, inSize); }

// A malloc/free pair from a shared library opened with local symbols.
struct LoadedPeer {
  void* (*allocate)(size_t) = nullptr;
  void (*release)(void*) = nullptr;
};
LoadedPeer sMimalloc;
LoadedPeer sTcmalloc;

LoadedPeer Load(const char* inLibrary, const char* inAllocate, const char* inRelease) {
  LoadedPeer peer;
  if (void* lib = dlopen(inLibrary, RTLD_NOW | RTLD_LOCAL)) {
    peer.allocate = reinterpret_cast<void* (*)(size_t)>(dlsym(lib, inAllocate));
    peer.release = reinterpret_cast<void (*)(void*)>(dlsym(lib, inRelease));
  }
  return peer;
}
void* MiAlloc(size_t inSize) { return sMimalloc.allocate(inSize); }
void MiFree(void* inPtr, size_t) { sMimalloc.release(inPtr); }
void* TcAlloc(size_t inSize) { return sTcmalloc.allocate(inSize); }
void TcFree(void* inPtr, size_t) { sTcmalloc.release(inPtr); }

std::vector<size_t> RandomSizes(size_t inMin, size_t inMax) {
  std::mt19937 rng(4096);
  std::uniform_int_distribution<size_t> dist(inMin, inMax);
  std::vector<size_t> sizes(4096);
  for (size_t& s : sizes) {
    s = dist(rng);
  }
  return sizes;
}

void RandomBlocks(benchmark::State& state, Peer inPeer, size_t inMin, size_t inMax) {
  const std::vector<size_t> sizes = RandomSizes(inMin, inMax);
  std::vector<void*> blocks(sizes.size());
  for (auto _ : state) {
    for (size_t i = 0; i < sizes.size(); ++i) {
      blocks[i] = inPeer.allocate(sizes[i]);
    }
    benchmark::DoNotOptimize(blocks.data());
    for (size_t i = 0; i < sizes.size(); ++i) {
      inPeer.release(blocks[i], sizes[i]);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sizes.size()));
}

void Pair64(benchmark::State& state, Peer inPeer) {
  for (auto _ : state) {
    void* p = inPeer.allocate(64);
    benchmark::DoNotOptimize(p);
    inPeer.release(p, 64);
  }
}

void RegisterAll() {
  std::vector<Peer> peers{{"GAllocator", &GAlloc, &GFree}, {"malloc", &Malloc, &Free}, {"new", &New, &Delete}};
  sMimalloc = Load("libmimalloc.so.2", "mi_malloc", "mi_free");
  if (sMimalloc.allocate != nullptr && sMimalloc.release != nullptr) {
    peers.push_back({"mimalloc", &MiAlloc, &MiFree});
  }
  sTcmalloc = Load("libtcmalloc_minimal.so.4", "tc_malloc", "tc_free");
  if (sTcmalloc.allocate != nullptr && sTcmalloc.release != nullptr) {
    peers.push_back({"tcmalloc", &TcAlloc, &TcFree});
  }
  for (int threads : {1, 4}) {
    for (const Peer& peer : peers) {
      const std::string name = peer.name;
      benchmark::RegisterBenchmark(("Random8to128/" + name).c_str(), RandomBlocks, peer, 8, 128)
          ->Threads(threads)
          ->UseRealTime();
      benchmark::RegisterBenchmark(("Random8to2048/" + name).c_str(), RandomBlocks, peer, 8, 2048)
          ->Threads(threads)
          ->UseRealTime();
      benchmark::RegisterBenchmark(("Pair64/" + name).c_str(), Pair64, peer)->Threads(threads)->UseRealTime();
    }
  }
}

}  // namespace

const BenchProgram kBenchProgram{"GAllocator",
                                 [] {
                                   RegisterAll();
                                   return true;
                                 },
                                 nullptr};
