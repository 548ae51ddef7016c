// GArray append against std::vector, and GBuffer append and find against std::string ("framework" is ours).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/GArray.h"
#include "core/GBuffer.h"
#include "testing/BenchMain.h"

namespace {

// Each AppendInts iteration appends this many values, so the items count is iterations times
// 1,000,000.
constexpr int kMillion = 1000000;

void AppendInts_GArray(benchmark::State& ioState) {
  for (auto _ : ioState) {
    // A fresh array each iteration makes every pass grow from empty rather than reuse capacity
    // left by the previous one.
    GArray<i32> array;
    for (i32 i = 0; i < kMillion; ++i)
      array.Append(i);
    // Passing the storage pointer out keeps the appends from being dropped as unused work.
    benchmark::DoNotOptimize(array.mData);
  }
  ioState.SetItemsProcessed(ioState.iterations() * kMillion);
}

void AppendInts_Vector(benchmark::State& ioState) {
  for (auto _ : ioState) {
    std::vector<i32> vector;
    for (i32 i = 0; i < kMillion; ++i)
      vector.push_back(i);
    benchmark::DoNotOptimize(vector.data());
  }
  ioState.SetItemsProcessed(ioState.iterations() * kMillion);
}

// 64 KiB built from 16-byte pieces.
constexpr int kPieces = 4096;
const char kPiece[] = "0123456789abcdef";

void AppendPieces_GBuffer(benchmark::State& ioState) {
  for (auto _ : ioState) {
    GBuffer buffer;
    for (int i = 0; i < kPieces; ++i)
      buffer.Append(kPiece, 16);
    benchmark::DoNotOptimize(buffer.mData);
  }
  // 4096 pieces of 16 bytes give 65,536 bytes per iteration, the same total as the one-byte
  // appends below.
  ioState.SetBytesProcessed(ioState.iterations() * kPieces * 16);
}

void AppendPieces_String(benchmark::State& ioState) {
  for (auto _ : ioState) {
    std::string text;
    for (int i = 0; i < kPieces; ++i)
      text.append(kPiece, 16);
    benchmark::DoNotOptimize(text.data());
  }
  ioState.SetBytesProcessed(ioState.iterations() * kPieces * 16);
}

void AppendBytes_GBuffer(benchmark::State& ioState) {
  for (auto _ : ioState) {
    GBuffer buffer;
    // One call per byte for the same 65,536 bytes, so this pair shows per-call cost; the cast
    // wraps i through 0..255.
    for (int i = 0; i < kPieces * 16; ++i)
      buffer.AppendByte(static_cast<u8>(i));
    benchmark::DoNotOptimize(buffer.mData);
  }
  ioState.SetBytesProcessed(ioState.iterations() * kPieces * 16);
}

void AppendBytes_String(benchmark::State& ioState) {
  for (auto _ : ioState) {
    std::string text;
    for (int i = 0; i < kPieces * 16; ++i)
      text.push_back(static_cast<char>(i));
    benchmark::DoNotOptimize(text.data());
  }
  ioState.SetBytesProcessed(ioState.iterations() * kPieces * 16);
}

// A 64 KiB text of words in which the needle comes last.
std::string Haystack() {
  std::string text;
  // Whole 23-character copies are added until the size reaches 65536: 2849 copies give 65527 and
  // 2850 give 65550, so the returned text has 65558 characters.
  while (text.size() < 65536)
    text += "section key value pref ";
  // The filler never contains the needle, so each search has to scan to the end.
  return text + "needle=1";
}

void Find_GBuffer(benchmark::State& ioState) {
  const std::string text = Haystack();
  // Haystack and needle are built once before the loop, so only the search itself is timed.
  const GBuffer buffer(text.c_str());
  const GBuffer needle("needle=");
  for (auto _ : ioState)
    benchmark::DoNotOptimize(buffer.Find(needle));
  ioState.SetBytesProcessed(ioState.iterations() * static_cast<int64_t>(text.size()));
}

void Find_String(benchmark::State& ioState) {
  const std::string text = Haystack();
  const std::string needle("needle=");
  for (auto _ : ioState)
    benchmark::DoNotOptimize(text.find(needle));
  ioState.SetBytesProcessed(ioState.iterations() * static_cast<int64_t>(text.size()));
}

}  // namespace

// Also on four threads, each appending to arrays of its own (their blocks come from the one shared allocator):
// run it alone with --benchmark_filter='threads:4$'.
BENCHMARK(AppendInts_GArray)->Name("AppendInts/framework")->Threads(1)->Threads(4)->UseRealTime();
// Both AppendInts variants report wall-clock time, so the four-thread case is judged by elapsed
// time.
BENCHMARK(AppendInts_Vector)->Name("AppendInts/std")->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(AppendPieces_GBuffer)->Name("AppendPieces/framework");
BENCHMARK(AppendPieces_String)->Name("AppendPieces/std");
BENCHMARK(AppendBytes_GBuffer)->Name("AppendBytes/framework");
BENCHMARK(AppendBytes_String)->Name("AppendBytes/std");
BENCHMARK(Find_GBuffer)->Name("Find/framework");
BENCHMARK(Find_String)->Name("Find/std");

// The name matches the suffix of this program's own benchmarks; the macros above do all the
// registration.
const BenchProgram kBenchProgram{"framework", nullptr, nullptr};
