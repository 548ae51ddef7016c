// Sequential reads of a 64 MB file through GFileInStream, against fread and std::ifstream with the same chunk
// sizes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/GBuffer.h"
#include "core/GFileInStream.h"
#include "core/GPathName.h"
#include "testing/BenchMain.h"
#include "testing/TestEncodings.h"

namespace {

// 64 MiB, 67,108,864 bytes; every benchmark reads the whole file in each iteration.
constexpr size_t kFileSize = 64u << 20;

std::string sPath;

void MakeFile() {
  // mkstemp creates the file and rewrites the XXXXXX in place, so pattern then holds the path that
  // sPath keeps for the readers and for removal at teardown.
  char pattern[] = "/tmp/gfiles-bench-XXXXXX";
  const int fd = mkstemp(pattern);
  if (fd < 0)
    std::abort();
  sPath = pattern;
  std::vector<char> block(1 << 20);
  for (size_t index = 0; index < block.size(); ++index)
    block[index] = static_cast<char>(index * 31);
  // Sixty-four writes of the 1 MiB block; a short or failed write aborts instead of leaving a
  // smaller file.
  for (size_t written = 0; written < kFileSize; written += block.size()) {
    if (write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size()))
      std::abort();
  }
  close(fd);
}

void SetBytes(benchmark::State& ioState) {
  // Counts the full file size per iteration, not the bytes actually read.
  ioState.SetBytesProcessed(static_cast<int64_t>(ioState.iterations()) * static_cast<int64_t>(kFileSize));
}

void Framework(benchmark::State& ioState) {
  const i32 chunk = static_cast<i32>(ioState.range(0));
  const GPathName path(sPath.c_str());
  GBuffer data;
  for (auto _ : ioState) {
    // The stream is opened in each iteration, as in the fread and ifstream cases, so opening is
    // timed along with the reads.
    GFileInStream in(path);
    u64 total = 0;
    for (i32 got; (got = in.Read(data, chunk)) > 0;)
      total += static_cast<u64>(got);
    benchmark::DoNotOptimize(total);
  }
  SetBytes(ioState);
}

void Fread(benchmark::State& ioState) {
  const size_t chunk = static_cast<size_t>(ioState.range(0));
  std::vector<char> data(chunk);
  for (auto _ : ioState) {
    FILE* in = std::fopen(sPath.c_str(), "rb");
    size_t total = 0;
    for (size_t got; (got = std::fread(data.data(), 1, chunk, in)) > 0;)
      total += got;
    std::fclose(in);
    benchmark::DoNotOptimize(total);
  }
  SetBytes(ioState);
}

void Ifstream(benchmark::State& ioState) {
  const std::streamsize chunk = static_cast<std::streamsize>(ioState.range(0));
  std::vector<char> data(static_cast<size_t>(chunk));
  for (auto _ : ioState) {
    std::ifstream in(sPath, std::ios::binary);
    std::streamsize total = 0;
    // When fewer than chunk bytes remain, read fails but gcount still holds the bytes it got, so
    // they are counted; the next read gets none and the loop ends.
    while (in.read(data.data(), chunk) || in.gcount() > 0)
      total += in.gcount();
    benchmark::DoNotOptimize(total);
  }
  SetBytes(ioState);
}

// The chunk size goes in as the benchmark argument and comes back through range(0).
void Register(const char* inWorkload, int64_t inChunk) {
  const std::string name = inWorkload;
  benchmark::RegisterBenchmark((name + "/GFileInStream").c_str(), Framework)
      ->Arg(inChunk)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark((name + "/fread").c_str(), Fread)->Arg(inChunk)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark((name + "/ifstream").c_str(), Ifstream)->Arg(inChunk)->Unit(benchmark::kMillisecond);
}

}  // namespace

namespace {

std::unique_ptr<testsupport::TestEncodings> sEncodings;

bool SetUp() {
  // The encodings are made before the file and the benchmarks, and released at teardown after the
  // file is removed.
  sEncodings = std::make_unique<testsupport::TestEncodings>();
  MakeFile();
  Register("read64MB_4KiB", 4096);
  Register("read64MB_64KiB", 65536);
  Register("read64MB_1MiB", 1 << 20);
  return true;
}

}  // namespace

const BenchProgram kBenchProgram{"GFileInStream", &SetUp, [] {
                                   std::remove(sPath.c_str());
                                   sEncodings.reset();
                                 }};
