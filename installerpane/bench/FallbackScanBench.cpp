// The pane's fallback scan over 1,000 folders in "/Applications" (990 bundles of other applications, nine plain
// folders and one "Adobe Illustrator 2021" holding the application) against `find -maxdepth 2 -name Info.plist`
// on the same folder, run as the program it is. The scan lists the folder, reads each bundle's Info.plist and
// enters the first plain folder whose path names Illustrator; find lists the folder and each folder in it.
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BundleMaker.h"
#include "ProgramRun.h"
#include "installerpane/Hostfinder.h"
#include "posix/VolumeRoot.h"
#include "testing/BenchMain.h"
#include "testing/TemporaryFolder.h"

namespace {

std::unique_ptr<testsupport::TemporaryFolder> sRoot;

void FallbackScanHostfinder(benchmark::State& ioState) {
  posix::SetVolumeRoot(sRoot->GetPath());
  for (auto _ : ioState) {
    std::vector<std::string> names;
    const std::vector<std::string> found = getBundles("/Applications", names, cRecursiveDirDepth);
    if (found.size() != 1) {
      ioState.SkipWithError("the scan did not find the one installation");
      break;
    }
    benchmark::DoNotOptimize(found.data());
  }
  posix::SetVolumeRoot("");
}

void FallbackScanFind(benchmark::State& ioState) {
  const std::vector<std::string> arguments{"find",      sRoot->File("Applications"), "-maxdepth", "2", "-name",
                                           "Info.plist"};
  for (auto _ : ioState) {
    if (installer::testing::RunProgram(arguments, "/dev/null") != 0) {
      ioState.SkipWithError("find did not run");
      break;
    }
  }
}

bool SetUp() {
  sRoot = std::make_unique<testsupport::TemporaryFolder>("hostfinder-bench");
  if (sRoot->GetPath().empty())
    return false;
  const std::string applications = sRoot->File("Applications");
  for (int i = 0; i < 990; ++i) {
    installer::testing::BundleSpec spec = installer::testing::Application();
    spec.mIdentifier = "com.example.tool" + std::to_string(i);
    char name[32];
    std::snprintf(name, sizeof name, "/Tool %04d.app", i);
    if (!installer::testing::MakeBundle(applications + name, spec))
      return false;
  }
  for (int i = 0; i < 9; ++i)
    if (mkdir((applications + "/Utilities " + std::to_string(i)).c_str(), 0755) != 0)
      return false;
  if (!installer::testing::MakeBundle(applications + "/Adobe Illustrator 2021/Adobe Illustrator.app",
                                      installer::testing::Application()))
    return false;
  benchmark::RegisterBenchmark("FallbackScan/Hostfinder", &FallbackScanHostfinder)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("FallbackScan/find", &FallbackScanFind)->Unit(benchmark::kMillisecond);
  return true;
}

void TearDown() { sRoot.reset(); }

}  // namespace

const BenchProgram kBenchProgram{"Hostfinder", &SetUp, &TearDown};
