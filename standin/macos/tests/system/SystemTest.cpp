// Tests of the kernel facts, the system version and the preferred languages.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>

#include "standin/AppleLanguages.h"
#include "standin/Sysctl.h"
#include "standin/SystemVersion.h"
#include "testing/RowName.h"

namespace {

// Every numeric name here must be answered with a value above zero. For kern.version, find returns
// 0 only when the text starts with the phrase, so a later match or npos fails. An unknown name
// fails in both the number and the text reader.
TEST(Sysctl, AnswersTheNamesThePlatformAsks) {
  uint64_t number = 0;
  for (const char* name : {"kern.maxfilesperproc", "hw.physicalcpu", "hw.logicalcpu", "hw.memsize"}) {
    EXPECT_TRUE(standin::SysctlNumber(name, number)) << name;
    EXPECT_GT(number, 0u) << name;
  }
  std::string text;
  EXPECT_TRUE(standin::SysctlText("kern.version", text));
  EXPECT_EQ(0u, text.find("Linux version")) << text;
  EXPECT_FALSE(standin::SysctlNumber("hw.nosuchthing", number));
  EXPECT_FALSE(standin::SysctlText("hw.nosuchthing", text));
}

TEST(Sysctl, MaxFilesPerProcessIsTheHardLimit) {
  rlimit limit{};
  ASSERT_EQ(0, getrlimit(RLIMIT_NOFILE, &limit));
  uint64_t value = 0;
  ASSERT_TRUE(standin::SysctlNumber("kern.maxfilesperproc", value));
  // An unlimited hard limit gives no number to compare, so only a finite one is checked.
  if (limit.rlim_max == RLIM_INFINITY)
    GTEST_SKIP() << "the hard limit is unlimited: the value comes from /proc/sys/fs/nr_open";
  EXPECT_EQ(limit.rlim_max, value);
}

TEST(Sysctl, TestSettingReplacesAndFailsNames) {
  // A string override replaces a name's answer; nullopt makes the name fail as if unknown.
  standin::SetSysctlForTesting("hw.memsize", std::string("1073741824"));
  standin::SetSysctlForTesting("machdep.cpu.brand_string", std::nullopt);
  uint64_t number = 0;
  std::string text;
  EXPECT_TRUE(standin::SysctlNumber("hw.memsize", number));
  EXPECT_EQ(1073741824u, number);
  EXPECT_FALSE(standin::SysctlText("machdep.cpu.brand_string", text));
  // Clearing drops every override, so hw.memsize is read from the system again and is expected to
  // differ from the 1073741824 set above.
  standin::ClearSysctlForTesting();
  EXPECT_TRUE(standin::SysctlNumber("hw.memsize", number));
  EXPECT_NE(1073741824u, number);
}

TEST(SystemVersion, GestaltReportsTheVersionParts) {
  // The override 10.14.6 is split by Gestalt into three selectors. Each writes one int32 and
  // returns 0.
  standin::SetOperatingSystemVersionForTesting(standin::SystemVersion{10, 14, 6});
  int32_t major = 0, minor = 0, patch = 0;
  EXPECT_EQ(0, standin::Gestalt(standin::kGestaltSystemVersionMajor, &major));
  EXPECT_EQ(0, standin::Gestalt(standin::kGestaltSystemVersionMinor, &minor));
  EXPECT_EQ(0, standin::Gestalt(standin::kGestaltSystemVersionBugFix, &patch));
  EXPECT_EQ(10, major);
  EXPECT_EQ(14, minor);
  EXPECT_EQ(6, patch);
  // Any other selector, or a null out pointer, returns kGestaltUndefSelectorErr instead of 0.
  EXPECT_EQ(standin::kGestaltUndefSelectorErr, standin::Gestalt(0x71717171, &major));
  EXPECT_EQ(standin::kGestaltUndefSelectorErr, standin::Gestalt(standin::kGestaltSystemVersionMajor, nullptr));
  // nullopt removes the version override, so the version is computed again.
  standin::SetOperatingSystemVersionForTesting(std::nullopt);
  EXPECT_GT(standin::GetOperatingSystemVersion().major, 0) << "the kernel release's major number";
}

// Each row sets the locale variables (null: unset) and expects the language list.
struct LanguageCase {
  // The row's label, printed by PrintTo and used for the instance name.
  const char* name;
  const char* language;
  const char* lcAll;
  const char* lcMessages;
  const char* lang;
  // Empty means CopyAppleLanguages must return false and leave nothing.
  std::vector<std::string> expected;
};

// Printing only the name keeps failure messages readable instead of dumping the struct's bytes.
void PrintTo(const LanguageCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class AppleLanguagesTest : public testing::TestWithParam<LanguageCase> {
protected:
  // Saves the four variables in kNames order, with nullopt for unset, so TearDown can restore each
  // one by index. Without this, a row's settings would leak into later tests.
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      mSaved.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (size_t i = 0; i < mSaved.size(); ++i)
      Set(kNames[i], mSaved[i] ? mSaved[i]->c_str() : nullptr);
  }
  // A null value unsets the variable, which differs from an empty one: the EmptyLcAllSkipped row
  // sets LC_ALL to "".
  static void Set(const char* inName, const char* inValue) {
    if (inValue)
      setenv(inName, inValue, 1);
    else
      unsetenv(inName);
  }
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> mSaved;
};

// All four variables are written on every row, so nothing from the outer environment or an earlier
// row stays.
TEST_P(AppleLanguagesTest, ReadsTheEnvironment) {
  const LanguageCase& row = GetParam();
  Set("LANGUAGE", row.language);
  Set("LC_ALL", row.lcAll);
  Set("LC_MESSAGES", row.lcMessages);
  Set("LANG", row.lang);
  std::vector<std::string> languages;
  // The return value must be true exactly when a list is expected.
  EXPECT_EQ(!row.expected.empty(), standin::CopyAppleLanguages(languages));
  EXPECT_EQ(row.expected, languages);
}

// The rows show the precedence LANGUAGE, LC_ALL, LC_MESSAGES, LANG. The first usable source wins.
// A codeset after '.' and a modifier after '@' are dropped, and '_' becomes '-'. Empty, C and
// POSIX entries are skipped: "C:POSIX:nl_NL" gives {"nl-NL"}.
const LanguageCase kLanguageCases[] = {
    {"LanguageList", "fr_CA:en_US", "de_DE.UTF-8", nullptr, nullptr, {"fr-CA", "en-US"}},
    {"CodesetAndModifierStripped", nullptr, "de_CH.UTF-8@euro", nullptr, nullptr, {"de-CH"}},
    {"LcAllBeforeLcMessages", nullptr, "pt_BR", "en_GB", "ja_JP", {"pt-BR"}},
    {"LcMessagesBeforeLang", nullptr, nullptr, "en_GB.UTF-8", "ja_JP.UTF-8", {"en-GB"}},
    {"LangLast", nullptr, nullptr, nullptr, "zh_Hans", {"zh-Hans"}},
    {"EmptyLcAllSkipped", nullptr, "", nullptr, "it_IT", {"it-IT"}},
    {"CAndPosixSkipped", "C:POSIX:nl_NL", nullptr, nullptr, "C", {"nl-NL"}},
    {"OnlyCIsMissing", nullptr, "C.UTF-8", nullptr, nullptr, {}},
    {"NothingSetIsMissing", nullptr, nullptr, nullptr, nullptr, {}},
};

INSTANTIATE_TEST_SUITE_P(Rows, AppleLanguagesTest, testing::ValuesIn(kLanguageCases), testsupport::RowName());

// An override answers regardless of the environment. An override of nullopt makes the call fail
// with an empty list. Clearing goes back to reading the environment.
TEST(AppleLanguages, TestSettingOverridesTheEnvironment) {
  std::vector<std::string> languages;
  standin::SetAppleLanguagesForTesting(std::vector<std::string>{"ja-JP", "en"});
  EXPECT_TRUE(standin::CopyAppleLanguages(languages));
  EXPECT_EQ((std::vector<std::string>{"ja-JP", "en"}), languages);
  standin::SetAppleLanguagesForTesting(std::nullopt);
  EXPECT_FALSE(standin::CopyAppleLanguages(languages));
  EXPECT_TRUE(languages.empty());
  standin::ClearAppleLanguagesForTesting();
}

}  // namespace
