// Bringing an empty preset table in line with 1, 10 and 50 Sendricors whose presets are 200 KB each (a unique
// copy per Sendricor, read into memory, made read-only and listed in the plug-in's preferences file, which is
// flushed once per pass), against copying the same files with std::filesystem::copy_file. The time per Sendricor is the
// counter "per_sendricor".
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/GFramework.h"
#include "core/GPathName.h"
#include "core/GPrefFileModule.h"
#include "core/GPrefs.h"
#include "core/GUnicodeEncoding.h"
#include "plugin/GRVXPresetInstaller.h"
#include "testing/BenchMain.h"
#include "testing/ScopedHome.h"
#include "testing/TemporaryFolder.h"

namespace {

// The size in bytes of each preset file that SetUp writes; each of the 200 × 1024 bytes is set, so
// reading and copying both move the whole file.
constexpr size_t kPresetSize = 200u * 1024;
// The largest workload, and also the number of preset files and names that SetUp makes; both
// benchmarks index sPresets and sNames by values below their count, so that count bounds every
// registered count.
constexpr int kMostSendricors = 50;

std::unique_ptr<testsupport::TemporaryFolder> sFolder;
std::unique_ptr<testsupport::ScopedHome> sHome;
// Preset i's path sits at index i; sNames[i] holds the text of i, and the read callback turns it
// back into that index with ToInt.
std::vector<std::string> sPresets;
GArray<GString> sNames;

// Reports inCount per iteration as an inverted iteration-invariant rate, which gives the time per
// Sendricor: 50 Sendricors at 10 ms a pass give 0.2 ms each.
void CountPerSendricor(benchmark::State& ioState, int inCount) {
  ioState.counters["per_sendricor"] = benchmark::Counter(
      static_cast<double>(inCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Times UpdateTable on a new, empty table with the first inCount names; the values it installs are
// deleted with the timing paused, so each pass measures installation alone.
void UpdateTableSendric(benchmark::State& ioState, int inCount) {
  GArray<GString> names;
  for (int index = 0; index < inCount; ++index)
    names.Append(sNames[index]);
  // No version: every pass installs every preset, as a first pass does.
  GRVXPresetInstaller::PresetSource source;
  // The version lookup succeeds but leaves the version empty.
  source.mVersion = [](const GString&, GString& outVersion) {
    outVersion.Clear();
    return true;
  };
  // Reads the whole preset through the stream buffer; the result is true while the stream has not
  // failed or is at its end, and an open that failed leaves it failed.
  source.mRead = [](const GString& inName, std::string& outBytes) {
    std::ifstream file(sPresets[static_cast<size_t>(inName.ToInt())], std::ios::binary);
    outBytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return static_cast<bool>(file) || file.eof();
  };
  for (auto _ : ioState) {
    GRVXPresetInstaller::Table table;
    GRVXPresetInstaller::UpdateTable(table, names, source);
    ioState.PauseTiming();
    // Every one of the inCount names should add one entry; a lower count marks the run as failed.
    if (table.mCount != inCount)
      ioState.SkipWithError("an install failed");
    // Walks every slot up to the capacity and deletes only the values of used slots, because the
    // table owns them; RemoveAll then empties it before the next pass.
    for (i32 slot = 0; slot < table.mCapacity; ++slot) {
      if (table.IsUsed(slot))
        delete table.ValueAt(slot);
    }
    table.RemoveAll();
    ioState.ResumeTiming();
  }
  CountPerSendricor(ioState, inCount);
}

// The baseline copies the same inCount files, with one target name per index.
void UpdateTableCopyFile(benchmark::State& ioState, int inCount) {
  const std::filesystem::path target = sFolder->File("copies");
  std::filesystem::create_directories(target);
  for (auto _ : ioState) {
    for (int index = 0; index < inCount; ++index)
      std::filesystem::copy_file(sPresets[static_cast<size_t>(index)],
                                 target / ("Vorlund_Sendricor_PDF" + std::to_string(index) + ".joboptions"));
    ioState.PauseTiming();
    // copy_file with its default options fails on a target that already exists, so the folder is
    // emptied between passes, with the timing paused.
    std::filesystem::remove_all(target);
    std::filesystem::create_directories(target);
    ioState.ResumeTiming();
  }
  CountPerSendricor(ioState, inCount);
}

bool SetUp() {
  sFolder = std::make_unique<testsupport::TemporaryFolder>("plugin-preset-bench");
  // An empty path means that no folder was made, and the program stops before it registers
  // anything.
  if (sFolder->GetPath().empty())
    return false;
  std::filesystem::create_directories(sFolder->File("home"));
  std::filesystem::create_directories(sFolder->File("tmp"));
  // Points the home folder and TMPDIR inside the temporary folder before GFramework::Init runs;
  // TMPDIR gets a trailing slash.
  sHome = std::make_unique<testsupport::ScopedHome>(sFolder->File("home"));
  setenv("TMPDIR", (sFolder->File("tmp") + "/").c_str(), 1);
  GFramework::Init();
  // Registers a file module at the default level that keeps the preferences in SendricPlugins.pref
  // inside the folder.
  GPrefs::RegisterModule(
      GPrefs::kDefaultLevel,
      new GPrefFileModule(GPathName(sFolder->File("SendricPlugins.pref").c_str()), GUnicodeEncoding::GetInstance()),
      true);
  std::string contents(kPresetSize, ' ');
  // Cycles through 'A' to 'Z'; index 27 gives 'B'.
  for (size_t index = 0; index < contents.size(); ++index)
    contents[index] = static_cast<char>('A' + index % 26);
  for (int index = 0; index < kMostSendricors; ++index) {
    // Each preset gets its own folder, and the file name is the same in each.
    sPresets.push_back(sFolder->File("presets/" + std::to_string(index) + "/preset.joboptions"));
    std::filesystem::create_directories(std::filesystem::path(sPresets.back()).parent_path());
    std::ofstream(sPresets.back(), std::ios::binary) << contents;
    // The name is the preset's index, so that the source finds it without a lookup of its own.
    sNames.Append(GString(index));
  }
  // Registers two benchmarks per count, for example "UpdateTable10/Sendric" and
  // "UpdateTable10/copy_file".
  for (int count : {1, 10, kMostSendricors}) {
    const std::string workload = "UpdateTable" + std::to_string(count);
    benchmark::RegisterBenchmark((workload + "/Sendric").c_str(), &UpdateTableSendric, count)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((workload + "/copy_file").c_str(), &UpdateTableCopyFile, count)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}

// Undoes SetUp in reverse order: the names, the framework, then the home folder and the folder
// itself.
void TearDown() {
  sNames.RemoveAll();
  GFramework::Terminate();
  sHome.reset();
  sFolder.reset();
}

}  // namespace

const BenchProgram kBenchProgram{"Sendric", &SetUp, &TearDown};
