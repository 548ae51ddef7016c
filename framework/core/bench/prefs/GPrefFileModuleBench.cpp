// Benchmark of loading and saving a preferences file of 10,000 keys (100 sections of 100 keys) in UTF-16 and in an
// 8-bit encoding, against QSettings with the INI format and Boost.PropertyTree's INI reader and writer doing the
// same: a load reads the file and every value, a save fills a store with every value and writes the file.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
#include "testing/TemporaryFolder.h"
#include "testing/TestEncodings.h"
#include "testing/BenchMain.h"

namespace {

constexpr int kSections = 100;
constexpr int kKeysPerSection = 100;

std::string SectionName(int inSection) { return "Section_" + std::to_string(inSection); }
std::string KeyName(int inKey) { return "Setting_" + std::to_string(inKey); }
std::string ValueText(int inSection, int inKey) {
  return "value " + std::to_string(inSection * 7919 + inKey) + " of the setting with some words";
}

// The names and values prepared once for every implementation.
struct Workload {
  std::vector<GBuffer> sections;
  std::vector<GBuffer> keys;
  std::vector<GString> values;                 // section-major
  std::vector<QString> qtKeys;                 // "section/key"
  std::vector<QString> qtValues;
  std::vector<std::string> treePaths;          // "section.key"
  std::vector<std::string> treeValues;
};

Workload sWork;
std::unique_ptr<testsupport::TestEncodings> sEncodings;
std::unique_ptr<testsupport::TemporaryFolder> sFolder;

std::string PathIn(const std::string& inName) { return sFolder->File(inName); }

void Prepare() {
  for (int section = 0; section < kSections; ++section)
    sWork.sections.emplace_back(SectionName(section).c_str());
  for (int key = 0; key < kKeysPerSection; ++key)
    sWork.keys.emplace_back(KeyName(key).c_str());
  for (int section = 0; section < kSections; ++section) {
    for (int key = 0; key < kKeysPerSection; ++key) {
      const std::string value = ValueText(section, key);
      sWork.values.emplace_back(value.c_str());
      sWork.qtKeys.push_back(QString::fromStdString(SectionName(section) + "/" + KeyName(key)));
      sWork.qtValues.push_back(QString::fromStdString(value));
      sWork.treePaths.push_back(SectionName(section) + "." + KeyName(key));
      sWork.treeValues.push_back(value);
    }
  }
}

GEncoding* EncodingOf(int inUTF16) {
  return inUTF16 ? GUnicodeEncoding::GetInstance() : GMacRomanEncoding::GetInstance();
}

const char* FrameworkFile(int inUTF16) { return inUTF16 ? "utf16.prefs" : "macroman.prefs"; }

void FillFramework(GPrefModule& ioModule) {
  size_t index = 0;
  for (const GBuffer& section : sWork.sections)
    for (const GBuffer& key : sWork.keys)
      ioModule.SetValue(section, key, sWork.values[index++]);
}

void FillQSettings(QSettings& ioSettings) {
  for (size_t index = 0; index < sWork.qtKeys.size(); ++index)
    ioSettings.setValue(sWork.qtKeys[index], sWork.qtValues[index]);
}

boost::property_tree::ptree FillTree() {
  boost::property_tree::ptree tree;
  for (size_t index = 0; index < sWork.treePaths.size(); ++index)
    tree.put(sWork.treePaths[index], sWork.treeValues[index]);
  return tree;
}

// The files every load reads, written once.
void WriteInputs() {
  for (int utf16 = 0; utf16 < 2; ++utf16) {
    GPrefFileModule module(GPathName(PathIn(FrameworkFile(utf16)).c_str()), EncodingOf(utf16));
    FillFramework(module);
    module.Flush();
  }
  {
    QSettings settings(QString::fromStdString(PathIn("qsettings.ini")), QSettings::IniFormat);
    FillQSettings(settings);
    settings.sync();
  }
  boost::property_tree::write_ini(PathIn("ptree.ini"), FillTree());
}

void LoadFramework(benchmark::State& ioState, int inUTF16) {
  const GPathName path(PathIn(FrameworkFile(inUTF16)).c_str());
  for (auto _ : ioState) {
    GPrefFileModule module(path, EncodingOf(inUTF16));
    i64 length = 0;
    for (const GBuffer& section : sWork.sections)
      for (const GBuffer& key : sWork.keys)
        length += module.GetValue(section, key).GetBuffer().mLength;
    if (length == 0)
      ioState.SkipWithError("the file did not load");
    benchmark::DoNotOptimize(length);
  }
}

void LoadQSettings(benchmark::State& ioState, int) {
  const QString path = QString::fromStdString(PathIn("qsettings.ini"));
  for (auto _ : ioState) {
    QSettings settings(path, QSettings::IniFormat);
    i64 length = 0;
    for (const QString& key : sWork.qtKeys)
      length += settings.value(key).toString().size();
    if (length == 0)
      ioState.SkipWithError("the file did not load");
    benchmark::DoNotOptimize(length);
  }
}

void LoadPropertyTree(benchmark::State& ioState, int) {
  const std::string path = PathIn("ptree.ini");
  for (auto _ : ioState) {
    boost::property_tree::ptree tree;
    boost::property_tree::read_ini(path, tree);
    i64 length = 0;
    for (const std::string& key : sWork.treePaths)
      length += static_cast<i64>(tree.get<std::string>(key).size());
    benchmark::DoNotOptimize(length);
  }
}

void SaveFramework(benchmark::State& ioState, int inUTF16) {
  const std::string native = PathIn(std::string("saved-") + FrameworkFile(inUTF16));
  const GPathName path(native.c_str());
  for (auto _ : ioState) {
    ioState.PauseTiming();
    std::remove(native.c_str());
    ioState.ResumeTiming();
    GPrefFileModule module(path, EncodingOf(inUTF16));
    FillFramework(module);
    module.Flush();
  }
}

void SaveQSettings(benchmark::State& ioState, int) {
  const std::string native = PathIn("saved-qsettings.ini");
  const QString path = QString::fromStdString(native);
  for (auto _ : ioState) {
    ioState.PauseTiming();
    std::remove(native.c_str());
    ioState.ResumeTiming();
    QSettings settings(path, QSettings::IniFormat);
    FillQSettings(settings);
    settings.sync();
  }
}

void SavePropertyTree(benchmark::State& ioState, int) {
  const std::string path = PathIn("saved-ptree.ini");
  for (auto _ : ioState)
    boost::property_tree::write_ini(path, FillTree());
}

}  // namespace

namespace {

bool SetUp() {
  sEncodings = std::make_unique<testsupport::TestEncodings>();
  GPlatform::Init();
  sFolder = std::make_unique<testsupport::TemporaryFolder>("gcore-bench-prefs");
  if (sFolder->GetPath().empty())
    return false;
  Prepare();
  WriteInputs();
  for (int utf16 = 1; utf16 >= 0; --utf16) {
    const std::string form = utf16 ? "UTF16" : "8bit";
    const auto add = [&](const char* inWork, const char* inImplementation, void (*inRun)(benchmark::State&, int)) {
      const std::string name = std::string(inWork) + "_" + form + "/" + inImplementation;
      benchmark::RegisterBenchmark(name.c_str(), inRun, utf16)->Unit(benchmark::kMillisecond);
    };
    add("Load", "framework", LoadFramework);
    add("Load", "QSettings", LoadQSettings);
    add("Load", "PropertyTree", LoadPropertyTree);
    add("Save", "framework", SaveFramework);
    add("Save", "QSettings", SaveQSettings);
    add("Save", "PropertyTree", SavePropertyTree);
  }
  return true;
}

void TearDown() {
  sFolder.reset();
  GPlatform::Terminate();
  sEncodings.reset();
}

}  // namespace

const BenchProgram kBenchProgram{"framework", &SetUp, &TearDown};
