// Tests of GPluginSettings: every key's default, the exact names and flags, the texts written, numbers under a
// German locale, and a view without a module.
#include "plugin/GPluginSettings.h"

#include <clocale>
#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/GPrefMemoryModule.h"
#include "core/GUTF8Text.h"
#include "core/GUnicodeEncoding.h"
#include "support/DefaultPrefs.h"
#include "testing/RowName.h"

namespace {

using plugintest::Text;

// The one section every read and write here goes to; the write test also checks that no second
// section ever appears in the module.
constexpr char kSection[] = "PluginSettings";

// Every getter, as a number (flags as 0 or 1), by the key it reads.
using Getter = std::function<double(const GPluginSettings&)>;

// One read case: the text in mStored is put under mKey in kSection, and mGet turns the matching
// getter's result into a double. mExpected is compared with it exactly, which holds because every
// expected value is a small integer or a value a double holds exactly, such as 8.5 or -2.25.
struct ReadRow {
  const char* mName;
  const char* mKey;
  // Null: the key is absent.
  const char* mStored;
  Getter mGet;
  double mExpected;
};

// Getters that several rows share; rows for other keys write theirs inline.
const Getter kBleedChoice = [](const GPluginSettings& inS) { return inS.GetBleedChoice(); };
const Getter kMarkWeight = [](const GPluginSettings& inS) { return inS.GetMarkWeight(); };
const Getter kTop = [](const GPluginSettings& inS) { return inS.GetBleedTopValue(); };
const Getter kTrim = [](const GPluginSettings& inS) { return inS.GetTrim() ? 1.0 : 0.0; };

// With nothing stored, every key reads 0 except MarkWeight, whose default is 1 (MarkWeight025).
// Names must match whole and in case, so "bleedvalueset", a trailing space or "1" fall back to
// BleedChoice 0, and "markweight050" or "" fall back to MarkWeight 1. A flag is true only for
// exactly "true". A number is read as far as it parses, so "8,5" gives 8.0 and "wide" gives 0.0.
const ReadRow kReadRows[] = {
    // Defaults of every key.
    {"BleedChoiceAbsent", "BleedChoice", nullptr, kBleedChoice, 0},
    {"BleedTopValueAbsent", "BleedTopValue", nullptr, kTop, 0.0},
    {"BleedBottomValueAbsent", "BleedBottomValue", nullptr,
     [](const GPluginSettings& inS) { return inS.GetBleedBottomValue(); }, 0.0},
    {"BleedInsideValueAbsent", "BleedInsideValue", nullptr,
     [](const GPluginSettings& inS) { return inS.GetBleedInsideValue(); }, 0.0},
    {"BleedOutsideValueAbsent", "BleedOutsideValue", nullptr,
     [](const GPluginSettings& inS) { return inS.GetBleedOutsideValue(); }, 0.0},
    {"MarkOffsetAbsent", "MarkOffset", nullptr, [](const GPluginSettings& inS) { return inS.GetMarkOffset(); }, 0.0},
    {"BleedSlugAreaAbsent", "BleedSlugArea", nullptr,
     [](const GPluginSettings& inS) { return inS.GetBleedSlugArea() ? 1.0 : 0.0; }, 0},
    {"PrintSpreadsAbsent", "PrintSpreads", nullptr,
     [](const GPluginSettings& inS) { return inS.GetPrintSpreads() ? 1.0 : 0.0; }, 0},
    {"PrinterMarksAbsent", "PrinterMarks", nullptr,
     [](const GPluginSettings& inS) { return inS.GetPrinterMarks() ? 1.0 : 0.0; }, 0},
    {"TrimAbsent", "Trim", nullptr, kTrim, 0},
    {"BleedAbsent", "Bleed", nullptr, [](const GPluginSettings& inS) { return inS.GetBleed() ? 1.0 : 0.0; }, 0},
    {"PrinterRegistrationAbsent", "PrinterRegistration", nullptr,
     [](const GPluginSettings& inS) { return inS.GetPrinterRegistration() ? 1.0 : 0.0; }, 0},
    {"ColorBarsAbsent", "ColorBars", nullptr, [](const GPluginSettings& inS) { return inS.GetColorBars() ? 1.0 : 0.0; },
     0},
    {"PageInfoAbsent", "PageInfo", nullptr, [](const GPluginSettings& inS) { return inS.GetPageInfo() ? 1.0 : 0.0; },
     0},
    {"IncludeFilePackageAbsent", "IncludeFilePackage", nullptr,
     [](const GPluginSettings& inS) { return inS.GetIncludeFilePackage() ? 1.0 : 0.0; }, 0},
    {"UserSettingsAbsent", "UserSettings", nullptr,
     [](const GPluginSettings& inS) { return inS.GetUserSettings() ? 1.0 : 0.0; }, 0},
    {"MarkWeightAbsent", "MarkWeight", nullptr, kMarkWeight, 1},
    // Names, exactly as written.
    {"BleedNotSet", "BleedChoice", "BleedNotSet", kBleedChoice, 0},
    {"BleedValueSet", "BleedChoice", "BleedValueSet", kBleedChoice, 1},
    {"BleedUseDocSettingsSet", "BleedChoice", "BleedUseDocSettingsSet", kBleedChoice, 2},
    {"BleedChoiceInOtherCase", "BleedChoice", "bleedvalueset", kBleedChoice, 0},
    {"BleedChoiceWithSpace", "BleedChoice", "BleedValueSet ", kBleedChoice, 0},
    {"BleedChoiceAsNumber", "BleedChoice", "1", kBleedChoice, 0},
    {"MarkWeight0125", "MarkWeight", "MarkWeight0125", kMarkWeight, 0},
    {"MarkWeight025", "MarkWeight", "MarkWeight025", kMarkWeight, 1},
    {"MarkWeight050", "MarkWeight", "MarkWeight050", kMarkWeight, 2},
    {"MarkWeightInOtherCase", "MarkWeight", "markweight050", kMarkWeight, 1},
    {"MarkWeightEmpty", "MarkWeight", "", kMarkWeight, 1},
    // Flags: "true" and nothing else.
    {"FlagTrue", "Trim", "true", kTrim, 1},
    {"FlagCapitalised", "Trim", "True", kTrim, 0},
    {"FlagUpperCase", "Trim", "TRUE", kTrim, 0},
    {"FlagOne", "Trim", "1", kTrim, 0},
    {"FlagFalse", "Trim", "false", kTrim, 0},
    // Numbers, read in the C locale's form.
    {"NumberSixDecimals", "BleedTopValue", "8.500000", kTop, 8.5},
    {"NumberNegative", "BleedTopValue", "-2.25", kTop, -2.25},
    {"NumberWithComma", "BleedTopValue", "8,5", kTop, 8.0},
    {"NumberNotANumber", "BleedTopValue", "wide", kTop, 0.0},
};

// Parameterised over kReadRows; it needs no fixture state of its own.
class GPluginSettingsRead : public testing::TestWithParam<ReadRow> {};

TEST_P(GPluginSettingsRead, ReadsTheStoredTextOrTheDefault) {
  const ReadRow& row = GetParam();
  // A fresh module for each row, so no row reads a key that another row stored.
  GPrefMemoryModule module;
  // A null mStored leaves the key absent, which is how the default rows are expressed.
  if (row.mStored != nullptr)
    module.SetValue(GBuffer(kSection), GBuffer(row.mKey), Text(row.mStored));
  // The settings view is a temporary built on the module's address; the getter reads through it
  // while the module is still alive.
  EXPECT_EQ(row.mExpected, row.mGet(GPluginSettings(&module)));
  // A view without a module reads every default.
  if (row.mStored == nullptr) {
    EXPECT_EQ(row.mExpected, row.mGet(GPluginSettings(nullptr)));
  }
}

// kReadRows is expanded into one test per row.
INSTANTIATE_TEST_SUITE_P(Rows, GPluginSettingsRead, testing::ValuesIn(kReadRows), testsupport::RowName());

// Every setter, by the key it writes and the text it stores.
struct WriteRow {
  // One write case: mSet makes a single setter call, and mText is the exact UTF-8 text expected
  // under mKey afterwards.
  const char* mName;
  std::function<void(GPluginSettings&)> mSet;
  const char* mKey;
  const char* mText;
};

// Out-of-range choices are written as the default's name: BleedChoice 9 or -1 stores "BleedNotSet"
// (choice 0), and MarkWeight 7 or -3 stores "MarkWeight025" (weight 1). Numbers are written with
// exactly six decimals, so 3 becomes "3.000000", 0.0000004 rounds to "0.000000" and
// 1234567.1234567 to "1234567.123457". Flags become "true" or "false".
const WriteRow kWriteRows[] = {
    {"BleedChoiceNotSet", [](GPluginSettings& ioS) { ioS.SetBleedChoice(0); }, "BleedChoice", "BleedNotSet"},
    {"BleedChoiceValueSet", [](GPluginSettings& ioS) { ioS.SetBleedChoice(1); }, "BleedChoice", "BleedValueSet"},
    {"BleedChoiceUseDoc", [](GPluginSettings& ioS) { ioS.SetBleedChoice(2); }, "BleedChoice", "BleedUseDocSettingsSet"},
    {"BleedChoiceOutOfRange", [](GPluginSettings& ioS) { ioS.SetBleedChoice(9); }, "BleedChoice", "BleedNotSet"},
    {"BleedChoiceNegative", [](GPluginSettings& ioS) { ioS.SetBleedChoice(-1); }, "BleedChoice", "BleedNotSet"},
    {"MarkWeight0125", [](GPluginSettings& ioS) { ioS.SetMarkWeight(0); }, "MarkWeight", "MarkWeight0125"},
    {"MarkWeight050", [](GPluginSettings& ioS) { ioS.SetMarkWeight(2); }, "MarkWeight", "MarkWeight050"},
    {"MarkWeightOutOfRange", [](GPluginSettings& ioS) { ioS.SetMarkWeight(7); }, "MarkWeight", "MarkWeight025"},
    {"MarkWeightNegative", [](GPluginSettings& ioS) { ioS.SetMarkWeight(-3); }, "MarkWeight", "MarkWeight025"},
    {"BleedTopValue", [](GPluginSettings& ioS) { ioS.SetBleedTopValue(8.5); }, "BleedTopValue", "8.500000"},
    {"BleedBottomValue", [](GPluginSettings& ioS) { ioS.SetBleedBottomValue(-2.25); }, "BleedBottomValue", "-2.250000"},
    {"BleedInsideValue", [](GPluginSettings& ioS) { ioS.SetBleedInsideValue(0.0000004); }, "BleedInsideValue",
     "0.000000"},
    {"BleedOutsideValue", [](GPluginSettings& ioS) { ioS.SetBleedOutsideValue(1234567.1234567); }, "BleedOutsideValue",
     "1234567.123457"},
    {"MarkOffset", [](GPluginSettings& ioS) { ioS.SetMarkOffset(3); }, "MarkOffset", "3.000000"},
    {"BleedSlugArea", [](GPluginSettings& ioS) { ioS.SetBleedSlugArea(true); }, "BleedSlugArea", "true"},
    {"PrintSpreads", [](GPluginSettings& ioS) { ioS.SetPrintSpreads(true); }, "PrintSpreads", "true"},
    {"PrinterMarks", [](GPluginSettings& ioS) { ioS.SetPrinterMarks(true); }, "PrinterMarks", "true"},
    {"Trim", [](GPluginSettings& ioS) { ioS.SetTrim(true); }, "Trim", "true"},
    {"Bleed", [](GPluginSettings& ioS) { ioS.SetBleed(true); }, "Bleed", "true"},
    {"PrinterRegistration", [](GPluginSettings& ioS) { ioS.SetPrinterRegistration(true); }, "PrinterRegistration",
     "true"},
    {"ColorBars", [](GPluginSettings& ioS) { ioS.SetColorBars(true); }, "ColorBars", "true"},
    {"PageInfo", [](GPluginSettings& ioS) { ioS.SetPageInfo(true); }, "PageInfo", "true"},
    {"IncludeFilePackage", [](GPluginSettings& ioS) { ioS.SetIncludeFilePackage(true); }, "IncludeFilePackage", "true"},
    {"FlagFalse", [](GPluginSettings& ioS) { ioS.SetPageInfo(false); }, "PageInfo", "false"},
};

class GPluginSettingsWrite : public testing::TestWithParam<WriteRow> {};

TEST_P(GPluginSettingsWrite, StoresTheTextUnderItsOwnKeyOnly) {
  const WriteRow& row = GetParam();
  GPrefMemoryModule module;
  // The view is bound to the module before the setter runs, so the write lands in it.
  GPluginSettings settings(&module);
  row.mSet(settings);
  // The stored value is converted back to UTF-8 and compared as text, so a different format, such
  // as fewer decimals, fails the row.
  EXPECT_EQ(row.mText, GUTF8Text::ToUtf8(module.GetValue(GBuffer(kSection), GBuffer(row.mKey))));
  // Counting keys and sections shows that the setter wrote its one key and nothing beside it.
  GArray<GBuffer> keys;
  module.GetKeys(GBuffer(kSection), keys);
  EXPECT_EQ(1, keys.mCount) << "one key written";
  GArray<GBuffer> sections;
  module.GetSections(sections);
  EXPECT_EQ(1, sections.mCount) << "only the section \"PluginSettings\"";
  // A view without a module takes the write and drops it.
  GPluginSettings detached(nullptr);
  // No expectation follows; the row only requires that a write to a view with a null module
  // returns normally.
  row.mSet(detached);
}

INSTANTIATE_TEST_SUITE_P(Rows, GPluginSettingsWrite, testing::ValuesIn(kWriteRows), testsupport::RowName());

TEST(GPluginSettings, NamesStoredAsUnicodeTextReadAsTheirCharacters) {
  // A package's project settings are often UTF-16 text: the names are compared as characters, not raw bytes.
  const char16_t name[] = u"BleedUseDocSettingsSet";
  GPrefMemoryModule module;
  // sizeof(name) - 2 is 44: the 46 bytes of 22 characters plus a terminating char16_t, less the
  // terminator's two bytes, so the stored text is exactly the name.
  module.SetValue(GBuffer(kSection), GBuffer("BleedChoice"),
                  GString(name, static_cast<i32>(sizeof(name) - 2), GUnicodeEncoding::GetInstance(), true));
  // 2 is the same choice that the UTF-8 row "BleedUseDocSettingsSet" reads as.
  EXPECT_EQ(2, GPluginSettings(&module).GetBleedChoice());
}

// Numbers go through the C locale's form whatever LC_NUMERIC says: a German locale (decimal comma) changes
// neither the text written nor what it reads back as.
class GPluginSettingsGermanLocale : public testing::Test {
protected:
  // When de_DE.UTF-8 is not installed, LOCPATH is pointed at the build's PLUGIN_TEST_LOCPATH and
  // the locale is tried again. LOCPATH is set only if the environment had none, and a second
  // failure skips the test.
  void SetUp() override {
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
      mSetLocalePath = std::getenv("LOCPATH") == nullptr;
      if (mSetLocalePath)
        setenv("LOCPATH", PLUGIN_TEST_LOCPATH, 1);
      if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no German locale on this machine (localedef de_DE.UTF-8 failed)";
    }
    // Makes sure the active locale really uses a decimal comma; without it the test would pass
    // without exercising anything.
    ASSERT_STREQ(",", std::localeconv()->decimal_point);
  }
  // Runs after a skip too. LC_NUMERIC goes back to "C" rather than to its earlier value, and
  // LOCPATH is removed only when SetUp added it.
  void TearDown() override {
    std::setlocale(LC_NUMERIC, "C");
    if (mSetLocalePath)
      unsetenv("LOCPATH");
  }

  // True only when SetUp itself set LOCPATH, so a LOCPATH that came from the environment survives
  // the test.
  bool mSetLocalePath = false;
};

TEST_F(GPluginSettingsGermanLocale, WritesAndReadsNumbersWithAPoint) {
  GPrefMemoryModule module;
  GPluginSettings settings(&module);
  settings.SetBleedTopValue(8.5);
  settings.SetMarkOffset(-0.125);
  // The text keeps a point under the German locale; locale-dependent formatting would have given
  // "8,500000".
  EXPECT_EQ("8.500000", GUTF8Text::ToUtf8(module.GetValue(GBuffer(kSection), GBuffer("BleedTopValue"))));
  // Both values are exact in binary, so the read-back can be compared with EXPECT_EQ.
  EXPECT_EQ(8.5, settings.GetBleedTopValue());
  EXPECT_EQ(-0.125, settings.GetMarkOffset());
  // The static FormatDouble gives the same six-decimal form with a point on its own.
  EXPECT_EQ("0.500000", GUTF8Text::ToUtf8(GPluginSettings::FormatDouble(0.5)));
}

}  // namespace
