// Benchmark of the text reader on a 10 MB preferences-like file in UTF-8 and UTF-16, read line by line and token
// by token through a decorator of 64 KiB blocks (the block of the framework's preferences and dictionary readers),
// against std::getline and operator>> on a std::ifstream.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "core/GBin2TextStream.h"
#include "core/GBuffer.h"
#include "core/GBufferedInStreamDecorator.h"
#include "core/GInStream.h"
#include "core/GPlatform.h"
#include "core/GString.h"
#include "testing/BenchMain.h"
#include "testing/TestEncodings.h"

namespace {

// The size the generated text must reach before it stops growing; the UTF-16 file holds two bytes
// per character, and the throughput figures count kFileSize bytes (twice that for UTF-16) per
// pass.
constexpr size_t kFileSize = 10 * 1024 * 1024;
// The block handed to the buffering decorator, 65536 bytes.
constexpr u32 kBlockSize = 64 * 1024;

// A plain POSIX file read as a GInStream.
class FileInStream : public GInStream {
public:
  // Opens read-only; a file that cannot be opened ends the process rather than timing nothing.
  explicit FileInStream(const std::string& inPath) : mFile(open(inPath.c_str(), O_RDONLY)) {
    if (mFile < 0)
      std::abort();
  }
  ~FileInStream() override { close(mFile); }
  GInStream* Clone() override { return nullptr; }
  // Reads up to inCount bytes into outData, then trims its length to what arrived; end of file or
  // a read error leaves it empty and returns -1.
  i32 Read(GBuffer& outData, i32 inCount) override {
    outData.SetLength(inCount);
    const ssize_t got = read(mFile, outData.GetWritableData(), static_cast<size_t>(inCount));
    outData.SetLength(got > 0 ? static_cast<i32>(got) : 0);
    return got > 0 ? static_cast<i32>(got) : -1;
  }
  // Moves back to offset 0 so the next Read starts again from the first byte.
  void Rewind() override { lseek(mFile, 0, SEEK_SET); }

private:
  int mFile;
};

// Preferences-like lines: a quoted key and a quoted value separated by a tab, CR line ends.
std::string MakeText() {
  std::string text;
  // Each line adds roughly 80 characters; every 50th index, starting with 0, also adds a section
  // header line. The loop stops after the line that reaches kFileSize, so the text ends slightly
  // beyond it.
  for (int i = 0; text.size() < kFileSize; ++i) {
    text += "\t\"General_Setting_" + std::to_string(i) + "\"\t\"value " + std::to_string(i * 7919) +
            " of the section, with some words\"\r";
    if (i % 50 == 0)
      text += "#BEGINDICT Section_" + std::to_string(i) + "\r";
  }
  return text;
}

std::string WriteFile(const std::string& inName, bool inUTF16) {
  // The process id in the name keeps concurrent runs from sharing a file.
  const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/" + inName + "." +
                           std::to_string(getpid());
  const std::string text = MakeText();
  std::ofstream out(path, std::ios::binary);
  if (!inUTF16) {
    out << text;
    return path;
  }
  // A little-endian byte order mark, then each character followed by a zero byte: the generated
  // text is all ASCII, so this is its UTF-16LE form, e.g. a tab becomes 0x09 0x00.
  std::string bytes = "\xFF\xFE";
  for (char c : text) {
    bytes += c;
    bytes += '\0';
  }
  out << bytes;
  return path;
}

std::string sUTF8Path;
std::string sUTF16Path;

// inUTF16 is the 0 or 1 given at registration.
const std::string& PathOf(int inUTF16) { return inUTF16 ? sUTF16Path : sUTF8Path; }

void LinesFramework(benchmark::State& ioState, int inUTF16) {
  for (auto _ : ioState) {
    // The file, decorator and reader are rebuilt on every pass, so each pass reads from the first
    // byte and the cost of opening is measured too.
    FileInStream file(PathOf(inUTF16));
    GBufferedInStreamDecorator buffered(&file, kBlockSize);
    GBin2TextStream reader(&buffered, nullptr);
    GString line;
    i64 count = 0;
    while (reader.ReadLine(line))
      ++count;
    // Keeps the count, and with it the reading loop, from being discarded.
    benchmark::DoNotOptimize(count);
  }
  ioState.SetBytesProcessed(static_cast<i64>(ioState.iterations()) * kFileSize * (inUTF16 ? 2 : 1));
}

void LinesGetline(benchmark::State& ioState, int inUTF16) {
  for (auto _ : ioState) {
    std::ifstream in(PathOf(inUTF16), std::ios::binary);
    std::string line;
    i64 count = 0;
    // The generated lines end with CR, hence that delimiter.
    while (std::getline(in, line, '\r'))
      ++count;
    benchmark::DoNotOptimize(count);
  }
  ioState.SetBytesProcessed(static_cast<i64>(ioState.iterations()) * kFileSize * (inUTF16 ? 2 : 1));
}

void TokensFramework(benchmark::State& ioState, int inUTF16) {
  for (auto _ : ioState) {
    FileInStream file(PathOf(inUTF16));
    GBufferedInStreamDecorator buffered(&file, kBlockSize);
    GBin2TextStream reader(&buffered, nullptr);
    GString token;
    i64 count = 0;
    while (reader.ReadToken(token))
      ++count;
    benchmark::DoNotOptimize(count);
  }
  ioState.SetBytesProcessed(static_cast<i64>(ioState.iterations()) * kFileSize * (inUTF16 ? 2 : 1));
}

void TokensIfstream(benchmark::State& ioState, int inUTF16) {
  for (auto _ : ioState) {
    std::ifstream in(PathOf(inUTF16), std::ios::binary);
    std::string token;
    i64 count = 0;
    // Splits on whitespace, the standard library's counterpart of ReadToken.
    while (in >> token)
      ++count;
    benchmark::DoNotOptimize(count);
  }
  ioState.SetBytesProcessed(static_cast<i64>(ioState.iterations()) * kFileSize * (inUTF16 ? 2 : 1));
}

}  // namespace

namespace {

std::unique_ptr<testsupport::TestEncodings> sEncodings;

bool SetUp() {
  // Made before the platform start; TearDown releases it after the platform stop, the reverse
  // order.
  sEncodings = std::make_unique<testsupport::TestEncodings>();
  GPlatform::Init();
  sUTF8Path = WriteFile("gcore_bench_text_utf8", false);
  sUTF16Path = WriteFile("gcore_bench_text_utf16", true);
  // Registered here rather than by the BENCHMARK macro because the names and the 0/1 argument come
  // from this loop; the argument reaches each function as inUTF16.
  for (int utf16 = 0; utf16 < 2; ++utf16) {
    const std::string form = utf16 ? "UTF16" : "UTF8";
    benchmark::RegisterBenchmark(("Lines_" + form + "/framework").c_str(), LinesFramework, utf16)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Lines_" + form + "/getline").c_str(), LinesGetline, utf16)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Tokens_" + form + "/framework").c_str(), TokensFramework, utf16)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Tokens_" + form + "/ifstream").c_str(), TokensIfstream, utf16)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}

void TearDown() {
  // The names carry the process id, so only this run's files are removed.
  std::remove(sUTF8Path.c_str());
  std::remove(sUTF16Path.c_str());
  GPlatform::Terminate();
  sEncodings.reset();
}

}  // namespace

const BenchProgram kBenchProgram{"framework", &SetUp, &TearDown};
