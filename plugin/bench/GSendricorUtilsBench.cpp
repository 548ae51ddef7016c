// Loading a Sendricor (GSendricorUtils::LoadSendricor: the registry read, the package opened, its 200 KB preset
// extracted into a new folder and its project settings read) against Info-ZIP's unzip run as a process that
// extracts the same package into a folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "PackageWriter.h"
#include "RegistryWriter.h"
#include "StandinOptions.h"
#include "core/GFileSystem.h"
#include "core/GFramework.h"
#include "core/GPathName.h"
#include "core/GPrefMemoryModule.h"
#include "core/GSpecialFolderID.h"
#include "core/GString.h"
#include "core/GUTF8Text.h"
#include "plugin/GRVXSmartPathName.h"
#include "plugin/GSendricorUtils.h"
#include "support/BenchProcess.h"
#include "testing/BenchMain.h"
#include "testing/ScopedHome.h"
#include "testing/TemporaryFolder.h"

namespace {

using pluginbench::RunDiscardingOutput;

// This size sets both the preset's exact length and the bytes that each iteration reports.
constexpr size_t kPresetSize = 200 * 1024;
// The password whose protected form the plug-in's defaults file holds.
constexpr char kPassword[] = "Vorlund Sendricor packages 2021";

std::unique_ptr<testsupport::TemporaryFolder> sFolder;
std::unique_ptr<testsupport::ScopedHome> sHome;
// The package's path, taken from the ContextFilePath field of the first entry in SetUp. The unzip
// benchmark extracts it.
std::string sPackage;

// A preset of distiller parameters, padded with comment lines to its size.
std::string MakePreset() {
  std::string preset = "%!PS\n<< /CompatibilityLevel 1.4 /EmbedAllFonts true >> setdistillerparams\n";
  for (unsigned line = 0; preset.size() < kPresetSize; ++line)
    preset += "% /ColorImageResolution " + std::to_string(300 + line % 97) + " /Description (line " +
              std::to_string(line) + ")\n";
  // Cuts the last appended line, possibly in the middle, so the preset is exactly kPresetSize
  // bytes.
  preset.resize(kPresetSize);
  return preset;
}

// Empties the temporary folder that the extraction folders go to.
void ClearExtractions() {
  // Both benchmarks extract under this folder, and SetUp also makes it the framework's temporary
  // folder.
  const std::string temporary = sFolder->File("tmp");
  std::filesystem::remove_all(temporary);
  std::filesystem::create_directories(temporary);
}

void LoadSendric(benchmark::State& ioState) {
  for (auto _ : ioState) {
    // Clearing happens with the timer paused, so each timed extraction starts from an empty folder
    // without counting the deletion.
    ioState.PauseTiming();
    ClearExtractions();
    ioState.ResumeTiming();
    // The output parameters are fresh in each iteration, so one load's results never carry into
    // the next.
    GPathName printerFile;
    GSendricorUtils::ExtractionFolder folder;
    GPrefMemoryModule settings;
    i32 cacheNumber = 0;
    if (!GSendricorUtils::LoadSendricor(GString("Proof"), printerFile, folder, settings, cacheNumber))
      ioState.SkipWithError("the Sendricor did not load");
  }
  // Only the preset's bytes are counted, not the archive's, so both benchmarks report comparable
  // throughput.
  ioState.SetBytesProcessed(ioState.iterations() * static_cast<int64_t>(kPresetSize));
}

void LoadUnzip(benchmark::State& ioState) {
  for (auto _ : ioState) {
    ioState.PauseTiming();
    ClearExtractions();
    ioState.ResumeTiming();
    // -o overwrites without asking and -d extracts into tmp/unzip, which ClearExtractions has just
    // removed.
    if (!RunDiscardingOutput({"unzip", "-q", "-o", "-P", kPassword, sPackage, "-d", sFolder->File("tmp/unzip")}))
      ioState.SkipWithError("unzip -P failed");
  }
  ioState.SetBytesProcessed(ioState.iterations() * static_cast<int64_t>(kPresetSize));
}

bool SetUp() {
  sFolder = std::make_unique<testsupport::TemporaryFolder>("plugin-packages-bench");
  // An empty path means the temporary folder could not be made; the benchmark program then stops.
  if (sFolder->GetPath().empty())
    return false;
  std::filesystem::create_directories(sFolder->File("home"));
  sHome = std::make_unique<testsupport::ScopedHome>(sFolder->File("home"));
  // The framework is initialised before the GFileSystem and GSendricorUtils calls below. TearDown
  // terminates it first.
  GFramework::Init();
  ClearExtractions();
  // LoadSendricor's extraction folders go into the cleared tmp folder, so ClearExtractions empties
  // them between iterations.
  GFileSystem::SetSpecialFolder(kTemporaryFolder, GPathName(GUTF8Text::FromUtf8(sFolder->File("tmp"))));
  GSendricorUtils::RegisterDefaults(GPathName(SENDRIC_PLUGIN_DEFAULTS));
  std::ofstream(sFolder->File("Proof.joboptions"), std::ios::binary) << MakePreset();
  ppstandin::StandinOptions options;
  // The entry names Proof.joboptions relatively, with the temporary folder's path passed as the
  // base for that name.
  ppstandin::ParseConfigText(
      "[Proof]\nIsPlugin = true\nPackage.PrinterFile = Proof.joboptions\n"
      "Package.Setting.Trim = true\nPackage.Setting.MarkWeight = MarkWeight025\n",
      "bench", options, sFolder->GetPath());
  // The package is built from the parsed entries, and the registry is written from the same
  // entries, which LoadSendricor reads.
  ppstandin::PackageWriter(SENDRIC_PLUGIN_DEFAULTS).Build(options.mEntries);
  ppstandin::RegistryWriter::Write(options.mEntries);
  // Only the first entry is searched. Without a ContextFilePath field, sPackage stays empty and
  // the unzip test below fails.
  for (const auto& [key, value] : options.mEntries[0].mFields) {
    if (key == "ContextFilePath")
      sPackage = value;
  }
  // -qt only tests the archive with the password. This ensures the comparison benchmark can read
  // the package before anything is registered.
  if (!RunDiscardingOutput({"unzip", "-qt", "-P", kPassword, sPackage})) {
    std::fprintf(stderr, "unzip -P cannot read the package\n");
    return false;
  }
  for (const auto& [name, function] :
       {std::pair{"LoadSendricor200KB/Sendric", &LoadSendric}, std::pair{"LoadSendricor200KB/unzip", &LoadUnzip}})
    benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond)->MinTime(1.0);
  return true;
}

// The framework is terminated before the home and the folder are reset, which reverses the order
// of SetUp.
void TearDown() {
  GFramework::Terminate();
  sHome.reset();
  sFolder.reset();
}

}  // namespace

const BenchProgram kBenchProgram{"Sendric", &SetUp, &TearDown};
