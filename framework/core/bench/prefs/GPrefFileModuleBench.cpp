// Benchmark of loading and saving a preferences file of 1,000, 10,000 and 100,000 keys (10, 100 and 1,000 sections
// of 100 keys) in UTF-16 and in an 8-bit encoding, against QSettings with the INI format and Boost.PropertyTree's
// INI reader and writer doing the same: a load reads the file and every value, a save fills a store with every
// value and writes the file. The time per key is the counter "per_key", which stays the same across the sizes
// while the cost grows linearly.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QtCore/QSettings>
#include <QtCore/QString>
#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <benchmark/benchmark.h>

#include "core/GMacRomanEncoding.h"
#include "core/GPathName.h"
#include "core/GPlatform.h"
#include "core/GPrefFileModule.h"
#include "core/GUnicodeEncoding.h"
#include "testing/BenchMain.h"
#include "testing/TemporaryFolder.h"
#include "testing/TestEncodings.h"

namespace {

// Every section holds this many keys, so the 10, 100 and 1,000 sections give 1,000, 10,000 and
// 100,000 keys.
constexpr int kKeysPerSection = 100;
// The sizes measured, in sections of kKeysPerSection keys.
constexpr int kSectionCounts[] = {10, 100, 1000};

std::string SectionName(int inSection) { return "Section_" + std::to_string(inSection); }
std::string KeyName(int inKey) { return "Setting_" + std::to_string(inKey); }
std::string ValueText(int inSection, int inKey) {
  // Section 3, key 5 gives "value 23762 of the setting with some words" (3 × 7919 + 5). Keys stay
  // below 100, so no two keys of one size share a value.
  return "value " + std::to_string(inSection * 7919 + inKey) + " of the setting with some words";
}

// The names and values prepared once for every implementation.
struct Workload {
  std::vector<GBuffer> sections;
  std::vector<GBuffer> keys;
  // The value of a key is at section × 100 + key, the order in which FillFramework walks the
  // sections and then the keys.
  std::vector<GString> values;  // section-major
  // In the INI format the part before "/" is the group and the part after it is the key; the tree
  // paths use "." for the same split.
  std::vector<QString> qtKeys;  // "section/key"
  std::vector<QString> qtValues;
  std::vector<std::string> treePaths;  // "section.key"
  std::vector<std::string> treeValues;
};

// One workload per size, in the order of kSectionCounts.
std::vector<Workload> sWorks;
std::unique_ptr<testsupport::TemporaryFolder> sFolder;
std::unique_ptr<testsupport::TestEncodings> sEncodings;

// The case's argument: the index of its size in kSectionCounts and whether it is the UTF-16 form.
struct Case {
  size_t size;
  // 1 for the UTF-16 form, 0 for the 8-bit one; it picks both the encoding and the file name.
  int utf16;
};

std::string PathIn(const std::string& inName, size_t inSize) {
  // Size index 1 and "ptree.ini" give "100-ptree.ini", so each size has files of its own in the
  // temporary folder.
  return sFolder->File(std::to_string(kSectionCounts[inSize]) + "-" + inName);
}

Workload Prepare(int inSections) {
  Workload work;
  for (int section = 0; section < inSections; ++section)
    work.sections.emplace_back(SectionName(section).c_str());
  for (int key = 0; key < kKeysPerSection; ++key)
    work.keys.emplace_back(KeyName(key).c_str());
  for (int section = 0; section < inSections; ++section) {
    for (int key = 0; key < kKeysPerSection; ++key) {
      const std::string value = ValueText(section, key);
      work.values.emplace_back(value.c_str());
      work.qtKeys.push_back(QString::fromStdString(SectionName(section) + "/" + KeyName(key)));
      work.qtValues.push_back(QString::fromStdString(value));
      work.treePaths.push_back(SectionName(section) + "." + KeyName(key));
      work.treeValues.push_back(value);
    }
  }
  return work;
}

void CountPerKey(benchmark::State& ioState, const Workload& inWork) {
  // The rate flag multiplies the key count by the iterations and divides by the time; kInvert
  // turns keys per second into seconds per key. For example, 10,000 keys loaded in 5 ms give 0.5
  // µs per key.
  ioState.counters["per_key"] =
      benchmark::Counter(static_cast<double>(inWork.values.size()),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

GEncoding* EncodingOf(int inUTF16) {
  return inUTF16 ? GUnicodeEncoding::GetInstance() : GMacRomanEncoding::GetInstance();
}

const char* FrameworkFile(int inUTF16) { return inUTF16 ? "utf16.prefs" : "macroman.prefs"; }

void FillFramework(GPrefModule& ioModule, const Workload& inWork) {
  // The running index takes the values in the same section-major order in which Prepare stored
  // them.
  size_t index = 0;
  for (const GBuffer& section : inWork.sections)
    for (const GBuffer& key : inWork.keys)
      ioModule.SetValue(section, key, inWork.values[index++]);
}

void FillQSettings(QSettings& ioSettings, const Workload& inWork) {
  for (size_t index = 0; index < inWork.qtKeys.size(); ++index)
    ioSettings.setValue(inWork.qtKeys[index], inWork.qtValues[index]);
}

boost::property_tree::ptree FillTree(const Workload& inWork) {
  boost::property_tree::ptree tree;
  for (size_t index = 0; index < inWork.treePaths.size(); ++index)
    tree.put(inWork.treePaths[index], inWork.treeValues[index]);
  return tree;
}

// The files every load of one size reads, written once.
void WriteInputs(size_t inSize) {
  // Runs once per size, from SetUp, before any row is registered. It writes both framework forms,
  // the QSettings file and the tree file that the Load rows read.
  const Workload& work = sWorks[inSize];
  for (int utf16 = 0; utf16 < 2; ++utf16) {
    GPrefFileModule module(GPathName(PathIn(FrameworkFile(utf16), inSize).c_str()), EncodingOf(utf16));
    FillFramework(module, work);
    // The inputs are written the same way SaveFramework writes its files, by filling a module and
    // flushing it.
    module.Flush();
  }
  {
    QSettings settings(QString::fromStdString(PathIn("qsettings.ini", inSize)), QSettings::IniFormat);
    FillQSettings(settings, work);
    // sync is called before the settings object goes away at the end of the block.
    settings.sync();
  }
  boost::property_tree::write_ini(PathIn("ptree.ini", inSize), FillTree(work));
}

void LoadFramework(benchmark::State& ioState, Case inCase) {
  const Workload& work = sWorks[inCase.size];
  const GPathName path(PathIn(FrameworkFile(inCase.utf16), inCase.size).c_str());
  for (auto _ : ioState) {
    // The module is built inside the loop, so every iteration opens the file anew rather than
    // reusing a loaded store.
    GPrefFileModule module(path, EncodingOf(inCase.utf16));
    i64 length = 0;
    for (const GBuffer& section : work.sections)
      for (const GBuffer& key : work.keys)
        length += module.GetValue(section, key).GetBuffer().mLength;
    // A total length of zero means no value was read. The tree row needs no such check, because
    // get<std::string> throws on a missing path.
    if (length == 0)
      ioState.SkipWithError("the file did not load");
    benchmark::DoNotOptimize(length);
  }
  CountPerKey(ioState, work);
}

void LoadQSettings(benchmark::State& ioState, Case inCase) {
  const Workload& work = sWorks[inCase.size];
  const QString path = QString::fromStdString(PathIn("qsettings.ini", inCase.size));
  for (auto _ : ioState) {
    QSettings settings(path, QSettings::IniFormat);
    i64 length = 0;
    for (const QString& key : work.qtKeys)
      length += settings.value(key).toString().size();
    if (length == 0)
      ioState.SkipWithError("the file did not load");
    benchmark::DoNotOptimize(length);
  }
  CountPerKey(ioState, work);
}

void LoadPropertyTree(benchmark::State& ioState, Case inCase) {
  const Workload& work = sWorks[inCase.size];
  const std::string path = PathIn("ptree.ini", inCase.size);
  for (auto _ : ioState) {
    boost::property_tree::ptree tree;
    boost::property_tree::read_ini(path, tree);
    i64 length = 0;
    for (const std::string& key : work.treePaths)
      length += static_cast<i64>(tree.get<std::string>(key).size());
    benchmark::DoNotOptimize(length);
  }
  CountPerKey(ioState, work);
}

void SaveFramework(benchmark::State& ioState, Case inCase) {
  const Workload& work = sWorks[inCase.size];
  const std::string native = PathIn(std::string("saved-") + FrameworkFile(inCase.utf16), inCase.size);
  const GPathName path(native.c_str());
  for (auto _ : ioState) {
    ioState.PauseTiming();
    // Removed outside the timing, so every timed save starts with no file at the path.
    std::remove(native.c_str());
    ioState.ResumeTiming();
    GPrefFileModule module(path, EncodingOf(inCase.utf16));
    FillFramework(module, work);
    module.Flush();
  }
  CountPerKey(ioState, work);
}

void SaveQSettings(benchmark::State& ioState, Case inCase) {
  const Workload& work = sWorks[inCase.size];
  const std::string native = PathIn("saved-qsettings.ini", inCase.size);
  const QString path = QString::fromStdString(native);
  for (auto _ : ioState) {
    ioState.PauseTiming();
    std::remove(native.c_str());
    ioState.ResumeTiming();
    QSettings settings(path, QSettings::IniFormat);
    FillQSettings(settings, work);
    settings.sync();
  }
  CountPerKey(ioState, work);
}

void SavePropertyTree(benchmark::State& ioState, Case inCase) {
  const Workload& work = sWorks[inCase.size];
  const std::string path = PathIn("saved-ptree.ini", inCase.size);
  // Building the tree is inside the timing, as filling the module or the settings is in the other
  // save rows; write_ini replaces the previous file.
  for (auto _ : ioState)
    boost::property_tree::write_ini(path, FillTree(work));
  CountPerKey(ioState, work);
}

}  // namespace

namespace {

bool SetUp() {
  sEncodings = std::make_unique<testsupport::TestEncodings>();
  GPlatform::Init();
  sFolder = std::make_unique<testsupport::TemporaryFolder>("gcore-bench-prefs");
  if (sFolder->GetPath().empty())
    return false;
  for (size_t size = 0; size < std::size(kSectionCounts); ++size) {
    sWorks.push_back(Prepare(kSectionCounts[size]));
    WriteInputs(size);
  }
  for (size_t size = 0; size < std::size(kSectionCounts); ++size) {
    // Counts down, so for each size the UTF-16 rows are registered before the 8-bit rows.
    for (int utf16 = 1; utf16 >= 0; --utf16) {
      // 100 sections give 100 × 100 / 1000 = 10, so a full name is, for example,
      // "Load_UTF16_10k/framework".
      const std::string form = std::string(utf16 ? "UTF16" : "8bit") + "_" +
                               std::to_string(kSectionCounts[size] * kKeysPerSection / 1000) + "k";
      const Case thisCase{size, utf16};
      const auto add = [&](const char* inWork, const char* inImplementation, void (*inRun)(benchmark::State&, Case)) {
        const std::string name = std::string(inWork) + "_" + form + "/" + inImplementation;
        benchmark::RegisterBenchmark(name.c_str(), inRun, thisCase)->Unit(benchmark::kMillisecond);
      };
      add("Load", "framework", LoadFramework);
      add("Load", "QSettings", LoadQSettings);
      add("Load", "PropertyTree", LoadPropertyTree);
      add("Save", "framework", SaveFramework);
      add("Save", "QSettings", SaveQSettings);
      add("Save", "PropertyTree", SavePropertyTree);
    }
  }
  return true;
}

void TearDown() {
  // The workloads' GBuffer and GString values are destroyed first, while the platform and the
  // encodings still exist, the reverse of the order in SetUp.
  sWorks.clear();
  sFolder.reset();
  GPlatform::Terminate();
  sEncodings.reset();
}

}  // namespace

const BenchProgram kBenchProgram{"framework", &SetUp, &TearDown};
