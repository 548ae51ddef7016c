// Tests of the pane's localised texts: every language's table is whole, and the page shows the user's language.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "cocoa/StringFunctions.h"
#include "cocoa/StringsFile.h"
#include "support/PaneTest.h"
#include "testing/RowName.h"

namespace {

// One language case: the preferred language is set before the pane loads, and the localization
// names the table whose texts the page must show.
struct LanguageRow {
  const char* name;
  const char* preferred;     // the user's preferred language
  const char* localization;  // the bundle's table that serves it
};

// A regional variant falls back to its language (fr-CA to fr), zh-CN maps to zh-Hans, and pt-BR
// falls back to English.
const LanguageRow kLanguageRows[] = {
    {"English", "en-US", "en"},          {"German", "de-DE", "de"},  {"Spanish", "es-ES", "es"},
    {"French", "fr-CA", "fr"},           {"Italian", "it-IT", "it"}, {"Dutch", "nl-NL", "nl"},
    {"Japanese", "ja-JP", "ja"},         {"Polish", "pl-PL", "pl"},  {"ChineseOfChina", "zh-CN", "zh-Hans"},
    {"UnknownIsEnglish", "pt-BR", "en"},
};

// The table of one localisation of the bundle; empty when it is missing or faulty.
std::map<std::string, std::string> Table(const std::string& inLocalization) {
  // Reads that .lproj folder's Localizable.strings; a missing file reads as empty text.
  std::ifstream in(std::string(hostfinder::testing::kBundlePath) + "/Contents/Resources/" + inLocalization +
                   ".lproj/Localizable.strings");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::map<std::string, std::string> table;
  cocoa::ParseStringsTable(text, table);
  return table;
}

std::string Filled(const std::string& inText) {
  // Expands %@ with the display name, as the pane is expected to.
  return cocoa::StringByReplacingOccurrences(inText, "%@", "Illustrator CC 2021");
}

class PaneTexts : public installer::testing::VolumeTest, public ::testing::WithParamInterface<LanguageRow> {};

TEST_P(PaneTexts, TheTableHoldsTheEightTextsAndThePageShowsThem) {
  const std::map<std::string, std::string> table = Table(GetParam().localization);
  std::set<std::string> keys;
  for (const auto& [key, text] : table) {
    keys.insert(key);
    EXPECT_FALSE(text.empty()) << key;
  }
  // Exactly these eight keys: a missing or extra key in any language fails the row.
  EXPECT_EQ(keys, (std::set<std::string>{"PaneTitle", "Browse", "Error", "Warning", "ErrorLinkFailed",
                                         "ErrorNoAppSelected", "ErrorAppNotSelected", "ErrorAppAlreadyExists"}));
  // These four texts must name the application through %@.
  for (const char* key : {"PaneTitle", "ErrorLinkFailed", "ErrorNoAppSelected", "ErrorAppAlreadyExists"})
    EXPECT_NE(table.at(key).find("%@"), std::string::npos) << key << " names the application";
  // English is skipped; in any other language a copy of the English title fails.
  if (std::string(GetParam().localization) != "en") {
    EXPECT_NE(table.at("PaneTitle"), Table("en").at("PaneTitle")) << "translated";
  }

  // Set before the driver loads the bundle, so the pane picks its texts for this language.
  cocoa::SetPreferredLanguages(std::vector<std::string>{GetParam().preferred});
  installer::PaneDriver driver(hostfinder::testing::kBundlePath);
  ASSERT_TRUE(driver.IsLoaded()) << driver.GetError();
  EXPECT_EQ(driver.GetTitle(), Filled(table.at("PaneTitle")));
  EXPECT_EQ(driver.BrowseButton().GetTitle(), table.at("Browse"));
  driver.SetTargetVolume(std::string("/"));
  // No installation exists, so the list stays empty and the forward exit must be refused with
  // exactly one alert.
  ASSERT_TRUE(driver.Enter(installer::InstallerDirectionForward));
  EXPECT_FALSE(driver.Exit(installer::InstallerDirectionForward));
  ASSERT_EQ(cocoa::GetAlerts().size(), 1u);
  EXPECT_EQ(cocoa::GetAlerts()[0].mTitle, table.at("Error"));
  EXPECT_EQ(cocoa::GetAlerts()[0].mMessage, Filled(table.at("ErrorNoAppSelected")));
}

INSTANTIATE_TEST_SUITE_P(Languages, PaneTexts, ::testing::ValuesIn(kLanguageRows), testsupport::RowName());

}  // namespace
