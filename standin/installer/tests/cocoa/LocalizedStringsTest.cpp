// Tests of the localisation a bundle's texts come from.
#include "cocoa/LocalizedStrings.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "testing/ChildProcess.h"
#include "testing/RowName.h"
#include "testing/TemporaryFolderTest.h"

namespace {

// One case of the localization pick: the preferred languages in order and the localization
// expected from a bundle that holds en, de, fr, ja and zh-Hans folders.
struct LanguageRow {
  const char* name;
  std::vector<std::string> languages;
  const char* localization;
};

// A region falls back to its language ("de-CH" gives "de"); "zh-CN" and "zh-Hans-CN" both reach
// "zh-Hans", while "zh-TW" reaches no folder and gets "en", as do "pt-BR" alone and an empty list;
// in "pt-BR", "ja" the first is skipped and "ja" is taken.
const LanguageRow kLanguageRows[] = {
    {"Exact", {"de"}, "de"},
    {"Region", {"de-CH"}, "de"},
    {"EnvironmentForm", {"fr-CA"}, "fr"},
    {"ChineseOfChina", {"zh-CN"}, "zh-Hans"},
    {"ChineseWithScript", {"zh-Hans-CN"}, "zh-Hans"},
    {"ChineseOfTaiwan", {"zh-TW"}, "en"},
    {"SecondChoice", {"pt-BR", "ja"}, "ja"},
    {"NoneOfThem", {"pt-BR"}, "en"},
    {"NoLanguages", {}, "en"},
};

class LocalizationRows : public testsupport::TemporaryFolderTest, public ::testing::WithParamInterface<LanguageRow> {
protected:
  // Puts the preferred languages back to the unset state, so a row's list does not leak into later
  // tests.
  void TearDown() override { cocoa::SetPreferredLanguages(std::nullopt); }
};

TEST_P(LocalizationRows, PicksTheFirstLanguageTheBundleHas) {
  // Only the .lproj folders are made; the pick needs no strings file inside them.
  for (const char* language : {"en", "de", "fr", "ja", "zh-Hans"})
    MakeFolder(std::string("Pane.bundle/Contents/Resources/") + language + ".lproj");
  cocoa::SetPreferredLanguages(GetParam().languages);
  EXPECT_EQ(cocoa::PreferredLocalization(Native("Pane.bundle")), GetParam().localization);
}

INSTANTIATE_TEST_SUITE_P(Languages, LocalizationRows, ::testing::ValuesIn(kLanguageRows), testsupport::RowName());

class LocalizedStringsTest : public testsupport::TemporaryFolderTest {
protected:
  void TearDown() override { cocoa::SetPreferredLanguages(std::nullopt); }
};

// The German table lacks its closing semicolon, so it counts as faulty and gives the key, not its
// one pair; a key absent from a good table and a bundle that does not exist give the key as well.
TEST_F(LocalizedStringsTest, AMissingKeyOrAFaultyTableGivesTheKey) {
  WriteFile("Pane.bundle/Contents/Resources/en.lproj/Localizable.strings", "\"Error\" = \"Error!\";");
  WriteFile("Pane.bundle/Contents/Resources/de.lproj/Localizable.strings", "\"Error\" = \"Fehler\"");
  const std::string bundle = Native("Pane.bundle");
  cocoa::SetPreferredLanguages(std::vector<std::string>{"en"});
  EXPECT_EQ(cocoa::LocalizedStringForKey(bundle, "Error"), "Error!");
  EXPECT_EQ(cocoa::LocalizedStringForKey(bundle, "Warning"), "Warning");
  cocoa::SetPreferredLanguages(std::vector<std::string>{"de"});
  EXPECT_EQ(cocoa::LocalizedStringForKey(bundle, "Error"), "Error");
  EXPECT_EQ(cocoa::LocalizedStringForKey(Native("Missing.bundle"), "Error"), "Error");
}

// A strings table or an Info.plist that is a FIFO is no text: the key comes back at once (in a child, so that a
// read that blocks fails the test after a bound instead of stalling it).
TEST_F(LocalizedStringsTest, AFifoInPlaceOfATextIsNotWaitedFor) {
  MakeFolder("Pane.bundle/Contents/Resources/en.lproj");
  ASSERT_EQ(mkfifo(Native("Pane.bundle/Contents/Resources/en.lproj/Localizable.strings").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(Native("Pane.bundle/Contents/Info.plist").c_str(), 0600), 0);
  const std::string bundle = Native("Pane.bundle");
  // The lambda's result is the child's exit status: 0 only when the key came back and the
  // Info.plist value was empty.
  testsupport::ChildProcess child([&] {
    cocoa::SetPreferredLanguages(std::vector<std::string>{"en"});
    const bool key = cocoa::LocalizedStringForKey(bundle, "Error") == "Error";
    const bool none = cocoa::BundleInfoString(bundle, "CFBundleDevelopmentRegion").empty();
    return key && none ? 0 : 1;
  });
  // Ten seconds is the bound after which a child blocked on a FIFO read fails the test.
  EXPECT_EQ(child.Wait(std::chrono::seconds(10)), 0);
}

TEST_F(LocalizedStringsTest, TheBundleOfCodeIsTheFolderAboveContentsMacOS) {
  // A null address belongs to no bundle and gives an empty path, while the address of a function
  // linked into this test gives a path.
  EXPECT_EQ(cocoa::BundlePathForAddress(nullptr), "");
  EXPECT_FALSE(cocoa::BundlePathForAddress(reinterpret_cast<const void*>(&cocoa::LocalizedStringForKey)).empty());
}

}  // namespace
