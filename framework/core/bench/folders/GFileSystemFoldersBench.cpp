// A walk over a tree of 10,000 files in 1,000 folders with GFileSystemIterator against
// std::filesystem::recursive_directory_iterator, and the deletion of that tree with GFileSystem::DeleteFolder
// against std::filesystem::remove_all.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/GFileSystem.h"
#include "core/GFileSystemIterator.h"
#include "core/GPathName.h"
#include "testing/TemporaryFolder.h"
#include "testing/TestEncodings.h"
#include "testing/BenchMain.h"

namespace {

constexpr int kTopFolders = 10;
constexpr int kFoldersPerTop = 99;  // with the top ones, 1,000 folders
constexpr int kFilesPerFolder = 10;
constexpr int kItems = (kTopFolders + kTopFolders * kFoldersPerTop) * (kFilesPerFolder + 1);
constexpr u32 kAllKinds = 0xFFFFFFFFu;

std::string sRoot;

void MakeFiles(const std::string& inFolder) {
  for (int file = 0; file < kFilesPerFolder; ++file) {
    const int fd = open((inFolder + "/file" + std::to_string(file) + ".txt").c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0)
      std::abort();
    close(fd);
  }
}

// 10 folders holding 99 folders each, every folder holding 10 empty files.
void MakeTree(const std::string& inRoot) {
  std::filesystem::create_directory(inRoot);
  for (int top = 0; top < kTopFolders; ++top) {
    const std::string topFolder = inRoot + "/top" + std::to_string(top);
    std::filesystem::create_directory(topFolder);
    MakeFiles(topFolder);
    for (int sub = 0; sub < kFoldersPerTop; ++sub) {
      const std::string folder = topFolder + "/sub" + std::to_string(sub);
      std::filesystem::create_directory(folder);
      MakeFiles(folder);
    }
  }
}

void CheckCount(benchmark::State& ioState, int inCount) {
  if (inCount != kItems)
    ioState.SkipWithError("the walk missed items");
  ioState.SetItemsProcessed(static_cast<int64_t>(ioState.iterations()) * kItems);
}

void WalkFramework(benchmark::State& ioState) {
  const GPathName root(sRoot.c_str());
  int count = 0;
  for (auto _ : ioState) {
    count = 0;
    for (GFileSystemIterator it(root, GFileSystemIterator::kFiles | GFileSystemIterator::kFolders,
                                GFileSystemIterator::kFolders);
         it != GFileSystemIterator::kEnd; ++it)
      ++count;
    benchmark::DoNotOptimize(count);
  }
  CheckCount(ioState, count);
}

void WalkStd(benchmark::State& ioState) {
  int count = 0;
  for (auto _ : ioState) {
    count = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(sRoot);
         it != std::filesystem::recursive_directory_iterator(); ++it)
      ++count;
    benchmark::DoNotOptimize(count);
  }
  CheckCount(ioState, count);
}

void DeleteFramework(benchmark::State& ioState) {
  const std::string tree = sRoot + "-delete";
  const GPathName path(tree.c_str());
  for (auto _ : ioState) {
    ioState.PauseTiming();
    MakeTree(tree);
    ioState.ResumeTiming();
    GFileSystem::DeleteFolder(path, kAllKinds, GFileSystemIterator::kFolders | GFileSystemIterator::kHidden);
  }
  if (std::filesystem::exists(tree))
    ioState.SkipWithError("the tree was not deleted");
  ioState.SetItemsProcessed(static_cast<int64_t>(ioState.iterations()) * kItems);
}

void DeleteStd(benchmark::State& ioState) {
  const std::string tree = sRoot + "-delete";
  for (auto _ : ioState) {
    ioState.PauseTiming();
    MakeTree(tree);
    ioState.ResumeTiming();
    std::filesystem::remove_all(tree);
  }
  ioState.SetItemsProcessed(static_cast<int64_t>(ioState.iterations()) * kItems);
}

}  // namespace

namespace {

std::unique_ptr<testsupport::TestEncodings> sEncodings;
std::unique_ptr<testsupport::TemporaryFolder> sFolder;

bool SetUp() {
  sEncodings = std::make_unique<testsupport::TestEncodings>();
  sFolder = std::make_unique<testsupport::TemporaryFolder>("gfolders-bench");
  if (sFolder->GetPath().empty())
    return false;
  sRoot = sFolder->File("tree");
  MakeTree(sRoot);
  benchmark::RegisterBenchmark("walk10000files/GFileSystem", WalkFramework)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("walk10000files/recursive_directory_iterator", WalkStd)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("delete10000files/GFileSystem", DeleteFramework)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::RegisterBenchmark("delete10000files/remove_all", DeleteStd)->Unit(benchmark::kMillisecond)->Iterations(3);
  return true;
}

}  // namespace

const BenchProgram kBenchProgram{"GFileSystem", &SetUp, [] {
                                   sFolder.reset();
                                   sEncodings.reset();
                                 }};
