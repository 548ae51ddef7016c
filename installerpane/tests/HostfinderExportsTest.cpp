// Tests of what the Hostfinder bundle exports, reached as the Installer reaches them: by name in the loaded
// library. The constants, the numbering of display names and the scan's depth rule.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/PaneTest.h"
#include "testing/RowName.h"

namespace {

using installer::testing::Application;
using installer::testing::BundleSpec;

using GetDisplayNameProc = std::string (*)(const std::vector<std::string>&) noexcept;
using GetBundlesProc = std::vector<std::string> (*)(const std::string&, std::vector<std::string>&, int32_t) noexcept;

// The bundle's library, loaded for each test.
class Exports {
public:
  Exports()
      : mLibrary(dlopen((std::string(hostfinder::testing::kBundlePath) + "/Contents/MacOS/Hostfinder.so").c_str(),
                        RTLD_NOW | RTLD_LOCAL)) {}
  ~Exports() {
    if (mLibrary != nullptr)
      dlclose(mLibrary);
  }
  void* Symbol(const char* inName) const { return mLibrary == nullptr ? nullptr : dlsym(mLibrary, inName); }
  GetDisplayNameProc DisplayName() const { return reinterpret_cast<GetDisplayNameProc>(Symbol("getDisplayName")); }
  GetBundlesProc Bundles() const { return reinterpret_cast<GetBundlesProc>(Symbol("getBundles")); }

private:
  void* mLibrary;
};

TEST(HostfinderExports, TheConstantsAndNothingElseOfThePane) {
  const Exports exports;
  ASSERT_NE(exports.Symbol("cCSAppId"), nullptr) << dlerror();
  EXPECT_STREQ(static_cast<const char*>(exports.Symbol("cCSAppId")), "com.adobe.illustrator");
  EXPECT_STREQ(static_cast<const char*>(exports.Symbol("cCSAppDisplayName")), "Illustrator CC 2021");
  EXPECT_STREQ(static_cast<const char*>(exports.Symbol("cCSAppFolder")), "Illustrator");
  const std::pair<const char*, int32_t> kNumbers[] = {
      {"cCSVersionSupported", 25}, {"cCSBundleVersionDivFactor", 1}, {"cRecursiveDirDepth", 1}};
  for (const auto& [name, value] : kNumbers) {
    ASSERT_NE(exports.Symbol(name), nullptr) << name;
    EXPECT_EQ(*static_cast<const int32_t*>(exports.Symbol(name)), value) << name;
  }
  EXPECT_NE(exports.DisplayName(), nullptr);
  EXPECT_NE(exports.Bundles(), nullptr);
  EXPECT_EQ(exports.Symbol("_ZN17RezediverarAZ20215titleEv"), nullptr) << "the pane's methods stay inside";
}

struct NameRow {
  const char* name;
  std::vector<std::string> existing;
  const char* next;
};

const NameRow kNameRows[] = {
    {"First", {}, "Illustrator CC 2021"},
    {"Second", {"Illustrator CC 2021"}, "Illustrator CC 2021 (1)"},
    {"Third", {"Illustrator CC 2021", "Illustrator CC 2021 (1)"}, "Illustrator CC 2021 (2)"},
    {"OtherCase", {"illustrator cc 2021"}, "Illustrator CC 2021 (1)"},
    {"NumberedFirst", {"Illustrator CC 2021 (1)", "Illustrator CC 2021"}, "Illustrator CC 2021 (2)"},
    {"Unrelated", {"Other"}, "Illustrator CC 2021"},
    {"NumberIsTheIndex", {"Illustrator CC 2021", "Other", "Illustrator CC 2021 (1)"}, "Illustrator CC 2021 (3)"},
};

class DisplayNameRows : public ::testing::TestWithParam<NameRow> {};

TEST_P(DisplayNameRows, NumbersByTheIndexOfTheSameName) {
  const Exports exports;
  ASSERT_NE(exports.DisplayName(), nullptr);
  EXPECT_EQ(exports.DisplayName()(GetParam().existing), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(Names, DisplayNameRows, ::testing::ValuesIn(kNameRows), testsupport::RowName());

// One bundle of a scan fixture: its path inside the root and what it is (none: a plain folder).
struct Item {
  std::string path;
  std::optional<BundleSpec> spec;
};

BundleSpec Version(const char* inVersion) {
  BundleSpec spec = Application();
  spec.mVersion = inVersion;
  return spec;
}

BundleSpec Identifier(const char* inIdentifier) {
  BundleSpec spec = Application();
  spec.mIdentifier = inIdentifier;
  return spec;
}

struct ScanRow {
  const char* name;
  std::vector<Item> items;
  const char* folder;
  int32_t depth;
  std::vector<std::string> names;  // the display names before the scan
  std::vector<std::string> found;
};

const char kApp[] = "/Adobe Illustrator.app";

const ScanRow kScanRows[] = {
    {"AppDirectlyInTheFolder",
     {{std::string("/Applications") + kApp, Application()}},
     "/Applications",
     1,
     {},
     {"/Applications"}},
    {"AppInAnIllustratorFolder",
     {{std::string("/Applications/Adobe Illustrator 2021") + kApp, Application()}},
     "/Applications",
     1,
     {},
     {"/Applications/Adobe Illustrator 2021"}},
    {"OnlyTheFirstIllustratorFolderByName",
     {{std::string("/Applications/Adobe Illustrator 2021") + kApp, Application()},
      {std::string("/Applications/Illustrator Extras") + kApp, Application()}},
     "/Applications",
     1,
     {},
     {"/Applications/Adobe Illustrator 2021"}},
    {"FolderNamesIgnoreCase",
     {{std::string("/Applications/adobe ILLUSTRATOR") + kApp, Application()}},
     "/Applications",
     1,
     {},
     {"/Applications/adobe ILLUSTRATOR"}},
    {"NoOtherPlainFolder",
     {{std::string("/Applications/Adobe 2021") + kApp, Application()}},
     "/Applications",
     1,
     {},
     {}},
    {"TwoLevelsDown",
     {{std::string("/Applications/Adobe Illustrator 2021/Illustrator Sub") + kApp, Application()}},
     "/Applications",
     1,
     {},
     {}},
    {"DepthZero",
     {{std::string("/Applications/Adobe Illustrator 2021") + kApp, Application()}},
     "/Applications",
     0,
     {},
     {}},
    {"DepthTwoGoesDeeper",
     {{std::string("/Applications/Adobe Illustrator 2021/Illustrator Sub") + kApp, Application()}},
     "/Applications",
     2,
     {},
     {"/Applications/Adobe Illustrator 2021/Illustrator Sub"}},
    {"OnAVolumeNamedIllustratorAnyFolderIsSearched",
     {{std::string("/Volumes/Illustrator Disk/Applications/Tools") + kApp, Application()}},
     "/Volumes/Illustrator Disk/Applications",
     1,
     {},
     {"/Volumes/Illustrator Disk/Applications/Tools"}},
    {"OnAVolumeNamedIllustratorOnlyTheFirstFolder",
     {{std::string("/Volumes/Illustrator Disk/Applications/Adobe Illustrator 2021") + kApp, Application()},
      {"/Volumes/Illustrator Disk/Applications/Adobe", std::nullopt}},
     "/Volumes/Illustrator Disk/Applications",
     1,
     {},
     {}},
    {"IdentifierIgnoresCase",
     {{std::string("/Applications") + kApp, Identifier("COM.Adobe.Illustrator")}},
     "/Applications",
     1,
     {},
     {"/Applications"}},
    {"Version24", {{std::string("/Applications") + kApp, Version("24.0")}}, "/Applications", 1, {}, {}},
    {"Version250", {{std::string("/Applications") + kApp, Version("250")}}, "/Applications", 1, {}, {}},
    {"NotAnApplication",
     {{std::string("/Applications") + kApp,
       [] {
         BundleSpec spec = Application();
         spec.mPackageType = "BNDL";
         return spec;
       }()}},
     "/Applications",
     1,
     {},
     {}},
    {"ABundleOfAnotherIdentifierIsNotSearched",
     {{"/Applications/Illustrator Helper.app", Identifier("com.example.helper")},
      {std::string("/Applications/Illustrator Helper.app") + kApp, Application()}},
     "/Applications",
     1,
     {},
     {}},
    {"NamesContinueTheList",
     {{std::string("/Applications") + kApp, Application()},
      {std::string("/Applications/Adobe Illustrator 2021") + kApp, Application()}},
     "/Applications",
     1,
     {"Illustrator CC 2021"},
     {"/Applications/Adobe Illustrator 2021", "/Applications"}},
    {"MissingFolder", {}, "/Applications", 1, {}, {}},
};

class ScanRows : public installer::testing::VolumeTest, public ::testing::WithParamInterface<ScanRow> {};

TEST_P(ScanRows, FindsTheInstallationsTheDepthReaches) {
  for (const Item& item : GetParam().items) {
    if (item.spec)
      Bundle(item.path, *item.spec);
    else
      MakeFolder(item.path.substr(1));
  }
  const Exports exports;
  ASSERT_NE(exports.Bundles(), nullptr);
  std::vector<std::string> names = GetParam().names;
  const std::vector<std::string> found = exports.Bundles()(GetParam().folder, names, GetParam().depth);
  EXPECT_EQ(found, GetParam().found);
  std::vector<std::string> expectedNames = GetParam().names;
  for (size_t i = 0; i < found.size(); ++i)
    expectedNames.push_back(exports.DisplayName()(expectedNames));
  EXPECT_EQ(names, expectedNames) << "one display name for each installation found";
}

INSTANTIATE_TEST_SUITE_P(Folders, ScanRows, ::testing::ValuesIn(kScanRows), testsupport::RowName());

}  // namespace
