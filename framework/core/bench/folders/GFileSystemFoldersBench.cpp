// Walks over trees of 1,000, 10,000 and 100,000 files (ten in every folder, 100, 1,000 and 10,000 folders) with
// GFileSystemIterator against std::filesystem::recursive_directory_iterator, and the deletion of such trees with
// GFileSystem::DeleteFolder against std::filesystem::remove_all, timed both by the wall clock and by the CPU
// time of the deleting thread (the rows ".../cpu"). One thread; items per second show how each grows.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/GFileSystem.h"
#include "core/GFileSystemIterator.h"
#include "core/GPathName.h"
#include "testing/BenchMain.h"
#include "testing/TemporaryFolder.h"
#include "testing/TestEncodings.h"

namespace {

constexpr int kTopFolders = 10;
constexpr int kFilesPerFolder = 10;
constexpr u32 kAllKinds = 0xFFFFFFFFu;

// The sizes measured: files in the tree, and the iterations of one deletion row (each makes its tree anew).
struct TreeSize {
  int files;
  int deleteIterations;
};
constexpr TreeSize kSizes[] = {{1000, 20}, {10000, 3}, {100000, 1}};

std::string sBase;

int FoldersOf(int inFiles) { return inFiles / kFilesPerFolder; }

int ItemsOf(int inFiles) { return inFiles + FoldersOf(inFiles); }

std::string WalkTree(int inFiles) { return sBase + "/walk" + std::to_string(inFiles); }

void MakeFiles(const std::string& inFolder) {
  for (int file = 0; file < kFilesPerFolder; ++file) {
    const int fd = open((inFolder + "/file" + std::to_string(file) + ".txt").c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0)
      std::abort();
    close(fd);
  }
}

// 10 folders holding the others evenly, every folder holding 10 empty files.
void MakeTree(const std::string& inRoot, int inFiles) {
  const int subFolders = FoldersOf(inFiles) / kTopFolders - 1;
  std::filesystem::create_directory(inRoot);
  for (int top = 0; top < kTopFolders; ++top) {
    const std::string topFolder = inRoot + "/top" + std::to_string(top);
    std::filesystem::create_directory(topFolder);
    MakeFiles(topFolder);
    for (int sub = 0; sub < subFolders; ++sub) {
      const std::string folder = topFolder + "/sub" + std::to_string(sub);
      std::filesystem::create_directory(folder);
      MakeFiles(folder);
    }
  }
}

void Finish(benchmark::State& ioState, int inFiles) {
  ioState.SetItemsProcessed(static_cast<int64_t>(ioState.iterations()) * ItemsOf(inFiles));
}

void WalkFramework(benchmark::State& ioState, int inFiles) {
  const GPathName root(WalkTree(inFiles).c_str());
  int count = 0;
  for (auto _ : ioState) {
    count = 0;
    for (GFileSystemIterator it(root, GFileSystemIterator::kFiles | GFileSystemIterator::kFolders,
                                GFileSystemIterator::kFolders);
         it != GFileSystemIterator::kEnd; ++it)
      ++count;
    benchmark::DoNotOptimize(count);
  }
  if (count != ItemsOf(inFiles))
    ioState.SkipWithError("the walk missed items");
  Finish(ioState, inFiles);
}

void WalkStd(benchmark::State& ioState, int inFiles) {
  const std::string root = WalkTree(inFiles);
  int count = 0;
  for (auto _ : ioState) {
    count = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(root);
         it != std::filesystem::recursive_directory_iterator(); ++it)
      ++count;
    benchmark::DoNotOptimize(count);
  }
  if (count != ItemsOf(inFiles))
    ioState.SkipWithError("the walk missed items");
  Finish(ioState, inFiles);
}

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Makes a fresh tree for every iteration (outside the timing, written out to the disk) and deletes it; with inCPU the
// time of the iteration is the CPU time of this thread.
void Delete(benchmark::State& ioState, int inFiles, bool inCPU,
            const std::function<void(const std::string&)>& inDelete) {
  const std::string tree = sBase + "/delete";
  for (auto _ : ioState) {
    ioState.PauseTiming();
    MakeTree(tree, inFiles);
    // The new tree is written out first, so that the wall clock does not time the writing back of its making.
    sync();
    ioState.ResumeTiming();
    const double start = ThreadSeconds();
    inDelete(tree);
    if (inCPU)
      ioState.SetIterationTime(ThreadSeconds() - start);
  }
  if (std::filesystem::exists(tree))
    ioState.SkipWithError("the tree was not deleted");
  Finish(ioState, inFiles);
}

void DeleteFramework(const std::string& inTree) {
  GFileSystem::DeleteFolder(GPathName(inTree.c_str()), kAllKinds,
                            GFileSystemIterator::kFolders | GFileSystemIterator::kHidden);
}

void DeleteStd(const std::string& inTree) { std::filesystem::remove_all(inTree); }

std::unique_ptr<testsupport::TestEncodings> sEncodings;
std::unique_ptr<testsupport::TemporaryFolder> sFolder;

void Register(const std::string& inName, int inFiles, bool inCPU, int inIterations,
              void (*inDelete)(const std::string&)) {
  auto* bench = benchmark::RegisterBenchmark(
      inName.c_str(), [=](benchmark::State& ioState) { Delete(ioState, inFiles, inCPU, inDelete); });
  bench->Unit(benchmark::kMillisecond)->Iterations(inIterations);
  if (inCPU)
    bench->UseManualTime();
}

bool SetUp() {
  sEncodings = std::make_unique<testsupport::TestEncodings>();
  sFolder = std::make_unique<testsupport::TemporaryFolder>("gfolders-bench");
  if (sFolder->GetPath().empty())
    return false;
  sBase = sFolder->GetPath();
  for (const TreeSize& size : kSizes) {
    const std::string files = std::to_string(size.files) + "files";
    MakeTree(WalkTree(size.files), size.files);
    benchmark::RegisterBenchmark(("walk" + files + "/GFileSystem").c_str(), WalkFramework, size.files)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("walk" + files + "/recursive_directory_iterator").c_str(), WalkStd, size.files)
        ->Unit(benchmark::kMillisecond);
  }
  for (const TreeSize& size : kSizes) {
    const std::string files = std::to_string(size.files) + "files";
    for (bool cpu : {false, true}) {
      const std::string workload = "delete" + files + (cpu ? "/cpu" : "/wall");
      Register(workload + "/GFileSystem", size.files, cpu, size.deleteIterations, DeleteFramework);
      Register(workload + "/remove_all", size.files, cpu, size.deleteIterations, DeleteStd);
    }
  }
  return true;
}

}  // namespace

const BenchProgram kBenchProgram{"GFileSystem", &SetUp, [] {
                                   sFolder.reset();
                                   sEncodings.reset();
                                 }};
