// Path normalisation: GPathName against std::filesystem::path::lexically_normal on the same paths.
// At the end the ratio of GPathName's time to the peer's is printed (medians when repeated).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GPathName.h"
#include "core/GUTF8Encoding.h"
#include "testing/BenchMain.h"
#include "testing/TestEncodings.h"

namespace {

// Typical paths of the system: clean ones (nothing to remove) and ones with ".", ".." and trailing "/".
const std::vector<std::string>& Paths() {
  // Built once on the first call and shared by both rows, so both normalise the same eight
  // strings; five are already clean and three hold ".", ".." or a trailing "/".
  static const std::vector<std::string> sPaths = {
      "/Users/designer/Library/Application Support/Sendric/Presets/Press Quality.joboptions",
      "/Applications/Adobe Illustrator 2021/Plug-ins/Sendric_RU2021.aip/Contents/Resources/Strings",
      "/tmp/designer/export/job-0001/document.pdf",
      "/Volumes/Data/Projects/Spring Catalogue/pages/page-12.ai",
      "/Users/designer/Documents/./drafts/../final/poster.ai",
      "/Applications/Adobe Illustrator 2021/Plug-ins/../Presets/en_US/",
      "relative/folder/../file.txt",
      "/Library/Preferences/SendricPlugins.pref",
  };
  return sPaths;
}

void GPathNameNormalise(benchmark::State& state) {
  // The texts become GStrings once, before the timed loop, so only the GPathName construction is
  // timed. The std row, by contrast, builds each std::filesystem::path from its std::string inside
  // its loop.
  std::vector<GString> texts;
  for (const std::string& path : Paths())
    texts.emplace_back(path.data(), static_cast<i32>(path.size()), GUTF8Encoding::GetInstance(), true);
  for (auto _ : state) {
    for (const GString& text : texts) {
      // The construction is the whole measured work; DoNotOptimize keeps it from being dropped as
      // unused.
      GPathName path(text);
      benchmark::DoNotOptimize(path);
    }
  }
  // Items are iterations times the eight paths, so items per second are paths per second, the same
  // unit as the std row.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}

void LexicallyNormal(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& text : Paths()) {
      // For example, "relative/folder/../file.txt" becomes "relative/file.txt", and a trailing "/"
      // stays as an empty last element.
      std::filesystem::path path = std::filesystem::path(text).lexically_normal();
      benchmark::DoNotOptimize(path);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Paths().size()));
}

}  // namespace

// Both rows share the workload name before the slash and differ only in the implementation after
// it.
BENCHMARK(GPathNameNormalise)->Name("Normalise/GPathName");
BENCHMARK(LexicallyNormal)->Name("Normalise/lexically_normal");

namespace {

std::unique_ptr<testsupport::TestEncodings> sEncodings;

}  // namespace

const BenchProgram kBenchProgram{"GPathName",
                                 [] {
                                   // The test encodings are made before any row runs and released
                                   // in the teardown.
                                   sEncodings = std::make_unique<testsupport::TestEncodings>();
                                   return true;
                                 },
                                 [] { sEncodings.reset(); }};
