// Loading a string file of 5,000, 50,000 and 500,000 entries into the string tables, against reading the same file
// with std::getline and splitting each line by hand into an std::unordered_map; the items per second stay the same
// across the sizes while the cost grows linearly.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/GBufferUtils.h"
#include "core/GPathName.h"
#include "core/GPlatform.h"
#include "core/GStringFileReader.h"
#include "core/GStringTables.h"
#include "testing/BenchMain.h"
#include "testing/TestEncodings.h"

namespace {

// The sizes measured, in entries.
constexpr int kEntryCounts[] = {5000, 50000, 500000};

// One file per size, in the order of kEntryCounts.
std::vector<std::string> sPaths;

// A WinAnsi string file with CR line ends: one block of entries "String <id>, "text"" with an escape in
// every tenth text, as the dump writes them.
std::string MakeFile(int inEntries) {
  char pattern[] = "/tmp/gstrings-bench-XXXXXX";
  const int fd = mkstemp(pattern);
  if (fd < 0)
    std::abort();
  close(fd);
  std::ofstream out(pattern, std::ios::binary);
  out << "StringTable enUS WinAnsiEncoding\r";
  for (int id = 1; id <= inEntries; ++id) {
    out << "\tString\t" << id << ",\t\"Message number " << id << " of the framework";
    if (id % 10 == 0)
      out << "\\nwith a second \\\"line\\\"";
    out << "\"\r";
  }
  out << "EndStringTable\r";
  return pattern;
}

void SetItems(benchmark::State& ioState, int inEntries) {
  ioState.SetItemsProcessed(static_cast<int64_t>(ioState.iterations()) * inEntries);
}

void Framework(benchmark::State& ioState, size_t inSize) {
  const int entries = kEntryCounts[inSize];
  const GPathName path(sPaths[inSize].c_str());
  for (auto _ : ioState) {
    GStringTables::Initialize();
    GStringFileReader reader(path);
    reader.Parse();
    benchmark::DoNotOptimize(GStringTables::GetStringForLanguage(GString("enUS"), static_cast<u32>(entries)).IsEmpty());
    GStringTables::Terminate();
  }
  SetItems(ioState, entries);
}

// The text between the quotes that start at inLine[inAt], with the reader's escapes; \n gives CR.
std::string Unquote(const std::string& inLine, size_t inAt) {
  std::string text;
  for (size_t i = inAt + 1; i < inLine.size() && inLine[i] != '"'; ++i) {
    char c = inLine[i];
    if (c == '\\' && i + 1 < inLine.size()) {
      c = inLine[++i];
      if (c == 'n')
        c = '\r';
      else if (c == 't')
        c = '\t';
    }
    text += c;
  }
  return text;
}

void Getline(benchmark::State& ioState, size_t inSize) {
  const int entries = kEntryCounts[inSize];
  for (auto _ : ioState) {
    std::unordered_map<unsigned, std::string> table;
    std::ifstream in(sPaths[inSize], std::ios::binary);
    std::string line;
    while (std::getline(in, line, '\r')) {
      const size_t word = line.find("String\t");
      if (word == std::string::npos || line.compare(0, 11, "StringTable") == 0)
        continue;
      const unsigned id = static_cast<unsigned>(std::atoi(line.c_str() + word + 7));
      const size_t quote = line.find('"', word);
      if (quote != std::string::npos)
        table[id] = Unquote(line, quote);
    }
    benchmark::DoNotOptimize(table.find(static_cast<unsigned>(entries)) != table.end());
  }
  SetItems(ioState, entries);
}

}  // namespace

namespace {

std::unique_ptr<testsupport::TestEncodings> sEncodings;

bool SetUp() {
  sEncodings = std::make_unique<testsupport::TestEncodings>();
  GPlatform::Init();
  for (size_t size = 0; size < std::size(kEntryCounts); ++size) {
    sPaths.push_back(MakeFile(kEntryCounts[size]));
    const std::string work = "load" + std::to_string(kEntryCounts[size]);
    benchmark::RegisterBenchmark((work + "/GStringFileReader").c_str(), Framework, size)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((work + "/getline").c_str(), Getline, size)->Unit(benchmark::kMillisecond);
  }
  return true;
}

void TearDown() {
  for (const std::string& path : sPaths)
    std::remove(path.c_str());
  GPlatform::Terminate();
  sEncodings.reset();
}

}  // namespace

const BenchProgram kBenchProgram{"GStringFileReader", &SetUp, &TearDown};
