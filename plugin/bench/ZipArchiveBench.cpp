// Reading 32 MiB of encrypted, deflated entries (8 entries of 4 MiB of text, made by Info-ZIP's zip -P) into memory
// and into files with Vorlund::ZipArchive, against libzip and against Info-ZIP's unzip run as a process (unzip -p
// into a pipe, unzip -d into a folder).
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>
#include <zip.h>

#include "core/GFramework.h"
#include "plugin/ZipArchive.h"
#include "support/BenchProcess.h"
#include "testing/BenchMain.h"
#include "testing/TemporaryFolder.h"

namespace {

using pluginbench::RunDiscardingOutput;

constexpr int kEntries = 8;
constexpr size_t kEntrySize = 4u * 1024 * 1024;
// 8 × 4 MiB = 33,554,432 bytes; every benchmark reports this many bytes per pass, and the memory
// readers check their sums against it.
constexpr int64_t kTotalBytes = static_cast<int64_t>(kEntries) * static_cast<int64_t>(kEntrySize);
// The archive is made with this password and every reader uses it; the ZipArchive calls spell the
// same text as a literal.
constexpr char kPassword[] = "Sendric-bench";

std::unique_ptr<testsupport::TemporaryFolder> sFolder;
std::string sArchive;

// Text that deflates as ordinary text does (about a third of its size): words of a small vocabulary in a
// pseudo-random order.
std::string MakeText(unsigned inSeed) {
  // There are 14 words, and some carry their own trailing blank or newline, so the text has lines
  // as well as words.
  static const char* const kWords[] = {"sendricor", "preset", "printer", "bleed ", "marks",  "page",   "proof",
                                       "colour",    "offset", "trim\n",  "slug",   "spread", "weight", "job "};
  std::string text;
  text.reserve(kEntrySize);
  unsigned state = inSeed;
  while (text.size() < kEntrySize) {
    // A linear congruential step; bits 16 and up pick the word, and the same seed always gives the
    // same text.
    state = state * 1103515245u + 12345u;
    text += kWords[(state >> 16) % (sizeof kWords / sizeof kWords[0])];
    text += ' ';
  }
  // The last word can run past kEntrySize, and resize cuts the text to exactly 4 MiB.
  text.resize(kEntrySize);
  return text;
}

// Gives an empty folder for each pass; ToFilesLibzip creates its files with O_EXCL and would fail
// on files left by the pass before.
std::string FreshFolder(const char* inName) {
  const std::string folder = sFolder->File(inName);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// The archive opened by libzip with the password set; null, the benchmark failed, when it cannot be opened.
zip_t* OpenWithLibzip(benchmark::State& ioState) {
  int error = 0;
  zip_t* archive = zip_open(sArchive.c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr) {
    ioState.SkipWithError("libzip cannot open the archive");
    return nullptr;
  }
  // Sets the password for every entry that is opened later through this handle.
  zip_set_default_password(archive, kPassword);
  return archive;
}

void ToMemorySendric(benchmark::State& ioState) {
  for (auto _ : ioState) {
    // The archive is opened inside the timed loop, so the opening counts toward each pass, as it
    // does for libzip and unzip.
    Vorlund::ZipArchive archive(QString::fromStdString(sArchive));
    int64_t bytes = 0;
    archive.StartIterate();
    // more starts as "not at the end" and then takes the result of Next, so an empty archive runs
    // no pass of the body.
    for (bool more = !archive.AtEnd(); more; more = archive.Next()) {
      bool whole = false;
      // A false whole flag means that the entry came back short; the sizes are still added and
      // checked as a total.
      bytes += archive.ExtractCurrentToMemory(QStringLiteral("Sendric-bench"), &whole).size();
      if (!whole)
        ioState.SkipWithError("an entry was not read whole");
    }
    if (bytes != kTotalBytes)
      ioState.SkipWithError("the entries were not all read");
  }
  // Throughput counts the full 32 MiB for every iteration.
  ioState.SetBytesProcessed(ioState.iterations() * kTotalBytes);
}

void ToMemoryLibzip(benchmark::State& ioState) {
  // Sized once for a 4 MiB entry; the resize below changes nothing while every entry has that
  // size.
  std::vector<char> buffer(kEntrySize);
  for (auto _ : ioState) {
    zip_t* archive = OpenWithLibzip(ioState);
    if (archive == nullptr)
      break;
    int64_t bytes = 0;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
      zip_stat_t stat;
      zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat);
      buffer.resize(stat.size);
      zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
      // A break leaves the byte count short, and the check after the loop reports that.
      if (file == nullptr)
        break;
      // zip_fread gives the bytes read, or -1 on an error, which also leaves the total wrong.
      bytes += zip_fread(file, buffer.data(), stat.size);
      zip_fclose(file);
    }
    zip_close(archive);
    if (bytes != kTotalBytes)
      ioState.SkipWithError("libzip did not read every entry");
  }
  ioState.SetBytesProcessed(ioState.iterations() * kTotalBytes);
}

void ToMemoryUnzip(benchmark::State& ioState) {
  for (auto _ : ioState) {
    // unzip -p writes every entry to standard output; RunDiscardingOutput reads and drops it, so
    // the transfer through the pipe is part of the time.
    if (!RunDiscardingOutput({"unzip", "-p", "-P", kPassword, sArchive}))
      ioState.SkipWithError("unzip -p failed");
  }
  ioState.SetBytesProcessed(ioState.iterations() * kTotalBytes);
}

void ToFilesSendric(benchmark::State& ioState) {
  for (auto _ : ioState) {
    ioState.PauseTiming();
    // The folder is remade with the timing paused, so deleting the last pass's files is not
    // measured.
    const QString folder = QString::fromStdString(FreshFolder("files"));
    ioState.ResumeTiming();
    Vorlund::ZipArchive archive(QString::fromStdString(sArchive));
    archive.StartIterate();
    for (bool more = !archive.AtEnd(); more; more = archive.Next()) {
      if (!archive.ExtractCurrent(folder, QStringLiteral("Sendric-bench"), 0))
        ioState.SkipWithError("an entry was not extracted");
    }
  }
  ioState.SetBytesProcessed(ioState.iterations() * kTotalBytes);
}

void ToFilesLibzip(benchmark::State& ioState) {
  // Reads and writes in pieces of ZipArchive's own chunk size, so both file writers move data in
  // the same sizes.
  std::vector<char> chunk(Vorlund::ZipArchive::kChunkSize);
  for (auto _ : ioState) {
    ioState.PauseTiming();
    const std::string folder = FreshFolder("files");
    ioState.ResumeTiming();
    zip_t* archive = OpenWithLibzip(ioState);
    if (archive == nullptr)
      break;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
      zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
      // The archive was made with -j, so entry names have no folders and join straight onto the
      // target.
      const std::string path = folder + "/" + zip_get_name(archive, static_cast<zip_uint64_t>(index), 0);
      // O_EXCL fails on an existing file; when out is negative, the loop below skips that entry.
      const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      zip_int64_t read = 0;
      // Stops at the end of the entry (0), on a read error (-1) or on a short write.
      while (file != nullptr && out >= 0 && (read = zip_fread(file, chunk.data(), chunk.size())) > 0) {
        if (write(out, chunk.data(), static_cast<size_t>(read)) != read)
          break;
      }
      if (out >= 0)
        close(out);
      if (file != nullptr)
        zip_fclose(file);
    }
    zip_close(archive);
  }
  ioState.SetBytesProcessed(ioState.iterations() * kTotalBytes);
}

void ToFilesUnzip(benchmark::State& ioState) {
  for (auto _ : ioState) {
    ioState.PauseTiming();
    const std::string folder = FreshFolder("files");
    ioState.ResumeTiming();
    // -o overwrites without asking and -q silences the listing, so unzip never waits for an
    // answer.
    if (!RunDiscardingOutput({"unzip", "-q", "-o", "-P", kPassword, sArchive, "-d", folder}))
      ioState.SkipWithError("unzip -d failed");
  }
  ioState.SetBytesProcessed(ioState.iterations() * kTotalBytes);
}

bool SetUp() {
  GFramework::Init();
  sFolder = std::make_unique<testsupport::TemporaryFolder>("plugin-zip-bench");
  if (sFolder->GetPath().empty())
    return false;
  std::filesystem::create_directories(sFolder->File("in"));
  // -j stores the files without their folder, which gives entries named entry0.txt to entry7.txt.
  std::vector<std::string> arguments = {"zip", "-q", "-P", kPassword, "-j", sFolder->File("bench.zip")};
  for (int entry = 0; entry < kEntries; ++entry) {
    const std::string path = sFolder->File("in/entry" + std::to_string(entry) + ".txt");
    // Seeds 1 to 8 give each entry its own text.
    std::ofstream(path, std::ios::binary) << MakeText(static_cast<unsigned>(entry) + 1);
    arguments.push_back(path);
  }
  if (!RunDiscardingOutput(arguments)) {
    std::fprintf(stderr, "zip -P could not make the archive\n");
    return false;
  }
  sArchive = sFolder->File("bench.zip");
  // Registers the six benchmarks in milliseconds, each run for at least 2 seconds.
  for (const auto& [name, function] :
       {std::pair{"32MiBToMemory/Sendric", &ToMemorySendric}, std::pair{"32MiBToMemory/libzip", &ToMemoryLibzip},
        std::pair{"32MiBToMemory/unzip", &ToMemoryUnzip}, std::pair{"32MiBToFiles/Sendric", &ToFilesSendric},
        std::pair{"32MiBToFiles/libzip", &ToFilesLibzip}, std::pair{"32MiBToFiles/unzip", &ToFilesUnzip}})
    benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond)->MinTime(2.0);
  return true;
}

void TearDown() {
  sFolder.reset();
  GFramework::Terminate();
}

}  // namespace

const BenchProgram kBenchProgram{"Sendric", &SetUp, &TearDown};
