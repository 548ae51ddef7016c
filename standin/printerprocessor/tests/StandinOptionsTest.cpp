// Tests of the stand-in's command line and configuration file.
#include "StandinOptions.h"

#include <gtest/gtest.h>

#include "core/GException.h"
#include "testing/RowName.h"

namespace {

using namespace ppstandin;

// Builds an argv like main's, with the program name first, so ParseOptions sees argc counting it.
// The c_str pointers stay valid until ParseOptions returns because inArguments is a by-value copy
// that lives for the whole call.
StandinOptions Parse(std::vector<std::string> inArguments) {
  std::vector<const char*> argv{"PrinterProcessor"};
  for (const std::string& argument : inArguments)
    argv.push_back(argument.c_str());
  return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

// Every option at once. "--read-late 100" sets both the read mode and the delay. The three "S1"
// entries merge into one entry, placed where S1 first appeared, so S2 comes second. The ID ends at
// the first ':' and the key at the first '=' after it, which is why "a=b:c" survives whole as a
// value.
TEST(StandinOptions, ReadsEveryOption) {
  const StandinOptions options =
      Parse({"--log", "/tmp/jobs.log", "--mailboxes", "2", "--read-late", "100", "--prefill", "32700",
             "--exit-after-listing", "--end-with-parent", "--entry", "S1:ActorName=Proof", "--entry",
             "S2:IsPlugin=true", "--entry", "S1:PDFSettings=a=b:c", "--entry", "S1:ActorName=Final"});
  EXPECT_EQ(options.mLogPath, "/tmp/jobs.log");
  EXPECT_EQ(options.mMailboxes, 2);
  EXPECT_EQ(options.mReadMode, ReadMode::kLate);
  EXPECT_EQ(options.mReadDelay, 100u);
  EXPECT_EQ(options.mPrefill, 32700u);
  EXPECT_TRUE(options.mExitAfterListing);
  EXPECT_TRUE(options.mEndWithParent);
  EXPECT_FALSE(options.mRegistryOnly);
  ASSERT_EQ(options.mEntries.size(), 2u);
  EXPECT_EQ(options.mEntries[0].mID, "S1");
  using Fields = std::vector<std::pair<std::string, std::string>>;
  // A key given twice keeps its place and takes the last value; a value may hold '=' and ':'.
  EXPECT_EQ(options.mEntries[0].mFields, (Fields{{"ActorName", "Final"}, {"PDFSettings", "a=b:c"}}));
  EXPECT_EQ(options.mEntries[1].mID, "S2");
  EXPECT_EQ(options.mEntries[1].mFields, (Fields{{"IsPlugin", "true"}}));
}

// "--log" is the only option that must be given (see the NoLog row). Everything else falls back to
// one mailbox read at once, no prefill and no entries.
TEST(StandinOptions, DefaultsReadAtOnceFromOneMailbox) {
  const StandinOptions options = Parse({"--log", "x"});
  EXPECT_EQ(options.mMailboxes, 1);
  EXPECT_EQ(options.mReadMode, ReadMode::kAtOnce);
  EXPECT_EQ(options.mPrefill, 0u);
  EXPECT_TRUE(options.mEntries.empty());
}

// CRLF, lone LF and lone CR all end a line, and a line starting with '#' is skipped. Keys, values
// and section names are trimmed at both ends but keep inner spaces: "  ActorName = Proof sheet "
// gives "Proof sheet", and "[ S2 ]" gives S2. An empty value is kept as "".
TEST(StandinOptions, ConfigurationTextGivesEntries) {
  StandinOptions options;
  ParseConfigText(
      "# two Sendricors\r\n[S1]\r\n  ActorName = Proof sheet \r\n\r\nIsPlugin=true\n[ S2 ]\rPDFSettings = \n",
      "test.conf", options);
  using Fields = std::vector<std::pair<std::string, std::string>>;
  ASSERT_EQ(options.mEntries.size(), 2u);
  EXPECT_EQ(options.mEntries[0].mID, "S1");
  EXPECT_EQ(options.mEntries[0].mFields, (Fields{{"ActorName", "Proof sheet"}, {"IsPlugin", "true"}}));
  EXPECT_EQ(options.mEntries[1].mID, "S2");
  EXPECT_EQ(options.mEntries[1].mFields, (Fields{{"PDFSettings", ""}}));
}

// "Package." keys go into mPackage, not into mFields. Any one of them sets mWanted, as S2 shows
// with only Project; S3, with none, stays unwanted. Repeated PrinterFile lines add up, while a
// repeated Setting key keeps its last value. The fourth argument, "/conf", is the folder that
// relative printer files are resolved against.
TEST(StandinOptions, PackageKeysDescribeThePackage) {
  StandinOptions options;
  ParseConfigText(
      "[S1]\nIsPlugin = true\nPackage.PrinterFile = Proof.joboptions\nPackage.PrinterFile = /p/Press.joboptions\n"
      "Package.Project = MacRoman\nPackage.CacheNumber = 123\nPackage.SettingsID = 77\n"
      "Package.Setting.Trim = true\nPackage.Setting.Trim = false\n[S2]\nPackage.Project = none\n[S3]\n",
      "test.conf", options, "/conf");
  using Fields = std::vector<std::pair<std::string, std::string>>;
  ASSERT_EQ(options.mEntries.size(), 3u);
  const PackageSpec& package = options.mEntries[0].mPackage;
  EXPECT_EQ(options.mEntries[0].mFields, (Fields{{"IsPlugin", "true"}}));
  EXPECT_TRUE(package.mWanted);
  // A relative printer file is taken from the configuration file's folder.
  EXPECT_EQ(package.mPrinterFiles, (std::vector<std::string>{"/conf/Proof.joboptions", "/p/Press.joboptions"}));
  EXPECT_EQ(package.mProject, ProjectEncoding::kMacRoman);
  EXPECT_EQ(package.mCacheNumber, 123u);
  EXPECT_EQ(package.mSettingsID, "77");
  EXPECT_EQ(package.mSettings, (Fields{{"Trim", "false"}}));
  EXPECT_TRUE(options.mEntries[1].mPackage.mWanted);
  EXPECT_EQ(options.mEntries[1].mPackage.mProject, ProjectEncoding::kNone);
  EXPECT_FALSE(options.mEntries[2].mPackage.mWanted);

  // A command-line entry has no configuration folder, so "a.joboptions" stays relative. Package
  // keys there are only accepted with --package-defaults (see the PackageWithoutDefaults row).
  const StandinOptions parsed =
      Parse({"--registry-only", "--package-defaults", "/d.prefs", "--entry", "S1:Package.PrinterFile=a.joboptions"});
  EXPECT_EQ(parsed.mPackageDefaults, "/d.prefs");
  EXPECT_EQ(parsed.mEntries[0].mPackage.mPrinterFiles, std::vector<std::string>{"a.joboptions"});
}

// One refused input. mArguments is used only when mConfig is null.
struct BadInput {
  const char* mName;
  std::vector<std::string> mArguments;
  const char* mConfig;  // parsed as a configuration text when not null
};

class StandinOptionsRefuses : public ::testing::TestWithParam<BadInput> {};

// Every refusal must throw GException with code 40017, the code the executable also prints for a
// bad command line. A parse that returns fails the row as "accepted"; an exception of any other
// type is not caught here.
TEST_P(StandinOptionsRefuses, WithNumberedError) {
  const BadInput& row = GetParam();
  try {
    if (row.mConfig != nullptr) {
      StandinOptions options;
      ParseConfigText(row.mConfig, "test.conf", options);
    } else {
      Parse(row.mArguments);
    }
    FAIL() << "accepted";
  } catch (const GException& e) {
    EXPECT_EQ(e.GetCode(), 40017u);
  }
}

// The rows mark the ranges. Mailboxes take 0 to 4, so 5, -1 and "2x" are refused. Prefill must lie
// above 19 and below 32761, and needs a mailbox. Read modes exclude each other, and a delay of 0
// is refused. Entry keys must be ASCII and values UTF-8. A SettingsID may not be ".." or hold '/'.
// A config key needs an open section, and every config line needs '='.
const BadInput kBadInputs[] = {
    {"UnknownOption", {"--log", "x", "--fast"}, nullptr},
    {"MissingValue", {"--log"}, nullptr},
    {"NoLog", {"--mailboxes", "1"}, nullptr},
    {"TooManyMailboxes", {"--log", "x", "--mailboxes", "5"}, nullptr},
    {"NegativeMailboxes", {"--log", "x", "--mailboxes", "-1"}, nullptr},
    {"MailboxesNotANumber", {"--log", "x", "--mailboxes", "2x"}, nullptr},
    {"ZeroDelay", {"--log", "x", "--read-late", "0"}, nullptr},
    {"TwoReadModes", {"--log", "x", "--never-read", "--read-on-signal"}, nullptr},
    {"PrefillBelowRecordHeader", {"--log", "x", "--prefill", "19"}, nullptr},
    {"PrefillAboveRoom", {"--log", "x", "--prefill", "32761"}, nullptr},
    {"PrefillWithoutMailbox", {"--log", "x", "--mailboxes", "0", "--prefill", "100"}, nullptr},
    {"EntryWithoutKey", {"--log", "x", "--entry", "S1=Proof"}, nullptr},
    {"EntryWithEmptyID", {"--log", "x", "--entry", ":ActorName=Proof"}, nullptr},
    {"EntryKeyNotASCII", {"--log", "x", "--entry", "S1:N\xC3\xA4me=x"}, nullptr},
    {"EntryValueNotUTF8", {"--log", "x", "--entry", "S1:ActorName=\xFF"}, nullptr},
    {"RegistryOnlyWithoutEntries", {"--registry-only"}, nullptr},
    {"MissingConfigFile", {"--log", "x", "--config", "/nonexistent/standin.conf"}, nullptr},
    {"ConfigKeyBeforeEntry", {}, "ActorName = Proof\n"},
    {"ConfigLineWithoutEquals", {}, "[S1]\nActorName Proof\n"},
    {"ConfigEmptyID", {}, "[ ]\n"},
    {"PackageWithoutDefaults", {"--registry-only", "--entry", "S1:Package.PrinterFile=a.joboptions"}, nullptr},
    {"EmptyDefaults", {"--registry-only", "--package-defaults", ""}, nullptr},
    {"UnknownPackageKey", {}, "[S1]\nPackage.Color = red\n"},
    {"PackageSettingWithoutKey", {}, "[S1]\nPackage.Setting. = x\n"},
    {"EmptyPrinterFile", {}, "[S1]\nPackage.PrinterFile =\n"},
    {"UnknownProjectEncoding", {}, "[S1]\nPackage.Project = Latin-1\n"},
    {"ZeroCacheNumber", {}, "[S1]\nPackage.CacheNumber = 0\n"},
    {"SettingsIDThatClimbs", {}, "[S1]\nPackage.SettingsID = ..\n"},
    {"SettingsIDWithSlash", {}, "[S1]\nPackage.SettingsID = a/b\n"},
};

INSTANTIATE_TEST_SUITE_P(Rows, StandinOptionsRefuses, ::testing::ValuesIn(kBadInputs), testsupport::RowName());

}  // namespace
