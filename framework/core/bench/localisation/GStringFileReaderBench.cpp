// Loading a string file of 50,000 entries into the string tables, against reading the same file with
// std::getline and splitting each line by hand into an std::unordered_map.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/GBufferUtils.h"
#include "core/GPathName.h"
#include "core/GPlatform.h"
#include "core/GStringFileReader.h"
#include "core/GStringTables.h"
#include "testing/TestEncodings.h"
#include "testing/BenchMain.h"

namespace {

constexpr int kEntries = 50000;

std::string sPath;

// A WinAnsi string file with CR line ends: one block of entries "String <id>, "text"" with an escape in
// every tenth text, as the dump writes them.
void MakeFile() {
  char pattern[] = "/tmp/gstrings-bench-XXXXXX";
  const int fd = mkstemp(pattern);
  if (fd < 0)
    std::abort();
  close(fd);
  sPath = pattern;
  std::ofstream out(sPath, std::ios::binary);
  out << "StringTable enUS WinAnsiEncoding\r";
  for (int id = 1; id <= kEntries; ++id) {
    out << "\tString\t" << id << ",\t\"Message number " << id << " of the framework";
    if (id % 10 == 0)
      out << "\\nwith a second \\\"line\\\"";
    out << "\"\r";
  }
  out << "EndStringTable\r";
}

void SetItems(benchmark::State& ioState) { ioState.SetItemsProcessed(static_cast<int64_t>(ioState.iterations()) * kEntries); }

void Framework(benchmark::State& ioState) {
  const GPathName path(sPath.c_str());
  for (auto _ : ioState) {
    GStringTables::Initialize();
    GStringFileReader reader(path);
    reader.Parse();
    benchmark::DoNotOptimize(GStringTables::GetStringForLanguage(GString("enUS"), kEntries).IsEmpty());
    GStringTables::Terminate();
  }
  SetItems(ioState);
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

void Getline(benchmark::State& ioState) {
  for (auto _ : ioState) {
    std::unordered_map<unsigned, std::string> table;
    std::ifstream in(sPath, std::ios::binary);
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
    benchmark::DoNotOptimize(table.find(kEntries) != table.end());
  }
  SetItems(ioState);
}

}  // namespace

namespace {

std::unique_ptr<testsupport::TestEncodings> sEncodings;

bool SetUp() {
  sEncodings = std::make_unique<testsupport::TestEncodings>();
  GPlatform::Init();
  MakeFile();
  benchmark::RegisterBenchmark("load50000/GStringFileReader", Framework)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("load50000/getline", Getline)->Unit(benchmark::kMillisecond);
  return true;
}

void TearDown() {
  std::remove(sPath.c_str());
  GPlatform::Terminate();
  sEncodings.reset();
}

}  // namespace

const BenchProgram kBenchProgram{"GStringFileReader", &SetUp, &TearDown};
