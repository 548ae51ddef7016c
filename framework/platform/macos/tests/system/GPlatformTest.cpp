// Tests of the platform's facts and services, its start and stop, and the system information.
#include "core/GPlatform.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/GArray.h"
#include "core/GBuffer.h"
#include "core/GBufferUtils.h"
#include "core/GPathName.h"
#include "core/GProcessInfo.h"
#include "core/GString.h"
#include "core/GSystemInfo.h"
#include "platform/PMacXSystemInfo.h"
#include "standin/AppleLanguages.h"
#include "standin/Sysctl.h"
#include "standin/SystemVersion.h"
#include "testing/EncodingFixtures.h"
#include "testing/RowName.h"
#include "testing/TemporaryFolder.h"
#include "testing/TestText.h"

namespace {

std::string Text(const GString& inText) { return testsupport::Utf8(inText); }

class GPlatformTest : public testsupport::EncodingSuite<> {
protected:
  void TearDown() override {
    standin::ClearAppleLanguagesForTesting();
    standin::ClearSysctlForTesting();
    standin::SetOperatingSystemVersionForTesting(std::nullopt);
  }
};

// The identifier buffer starts as "x", so the final check shows that GetBundleIdentifier empties
// it rather than leaving it untouched.
TEST_F(GPlatformTest, FactsOfThisPlatform) {
  EXPECT_TRUE(GPlatform::UsesCRLineEnd());
  EXPECT_FALSE(GPlatform::UsesLFLineEnd());
  EXPECT_FALSE(GPlatform::IsBigEndian());
  EXPECT_EQ(0, GPlatform::GetOSFamily());
  GBuffer id("x");
  GPlatform::GetBundleIdentifier(id);
  EXPECT_TRUE(id.IsEmpty());
}

// Traces the use count: the first Init installs the services and the second Init reuses them. The
// first Terminate only counts down. The second Terminate removes them. The third Terminate, at 0,
// must not go negative, or the Init that follows would not install the services again.
TEST_F(GPlatformTest, InitAndTerminateCountTheirUses) {
  ASSERT_EQ(nullptr, GProcessInfo::GetInstance()) << "nothing before the start";
  EXPECT_TRUE(GPlatform::Init());
  GProcessInfo* installed = GProcessInfo::GetInstance();
  ASSERT_NE(nullptr, installed);
  EXPECT_NE(nullptr, GSystemInfo::GetInstance());
  EXPECT_TRUE(GBufferUtils::NewlineHasCR());
  EXPECT_FALSE(GBufferUtils::NewlineHasLF());
  EXPECT_TRUE(GPlatform::Init());
  EXPECT_EQ(installed, GProcessInfo::GetInstance()) << "a second start installs nothing new";
  GPlatform::Terminate();
  EXPECT_EQ(installed, GProcessInfo::GetInstance()) << "the matching stop leaves the services";
  GPlatform::Terminate();
  EXPECT_EQ(nullptr, GProcessInfo::GetInstance());
  EXPECT_EQ(nullptr, GSystemInfo::GetInstance());
  GPlatform::Terminate();
  GPlatform::Init();
  EXPECT_NE(nullptr, GProcessInfo::GetInstance()) << "a stop at 0 did not count below 0";
  GPlatform::Terminate();
  EXPECT_EQ(nullptr, GProcessInfo::GetInstance());
}

// Init raises the soft limit (rlim_cur) to kern.maxfilesperproc and keeps the hard limit. The
// original limits are restored at the end so that later tests run with them.
TEST_F(GPlatformTest, InitRaisesTheOpenFileLimit) {
  rlimit before{};
  ASSERT_EQ(0, getrlimit(RLIMIT_NOFILE, &before));
  uint64_t most = 0;
  ASSERT_TRUE(standin::SysctlNumber("kern.maxfilesperproc", most));
  GPlatform::Init();
  rlimit after{};
  ASSERT_EQ(0, getrlimit(RLIMIT_NOFILE, &after));
  GPlatform::Terminate();
  EXPECT_EQ(most, after.rlim_cur);
  EXPECT_EQ(before.rlim_max, after.rlim_max);
  setrlimit(RLIMIT_NOFILE, &before);
}

// A handler is needed because the default action of SIGALRM ends the process. An empty handler
// only interrupts the sleep.
void Ignore(int) {}

TEST_F(GPlatformTest, SleepLastsAcrossSignals) {
  struct sigaction action {};
  action.sa_handler = &Ignore;  // no SA_RESTART: the signal interrupts the sleep
  struct sigaction previous {};
  ASSERT_EQ(0, sigaction(SIGALRM, &action, &previous));
  // The timer fires every 5 ms, so a 60 ms sleep is cut about a dozen times. The test passes only
  // if Sleep still lasts at least 60 ms in total.
  itimerval timer{{0, 5000}, {0, 5000}};
  setitimer(ITIMER_REAL, &timer, nullptr);
  auto start = std::chrono::steady_clock::now();
  GPlatform::Sleep(60);
  auto slept = std::chrono::steady_clock::now() - start;
  // The timer is stopped and the previous handler is put back before checking, so no alarms reach
  // later tests.
  itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
  sigaction(SIGALRM, &previous, nullptr);
  EXPECT_GE(slept, std::chrono::milliseconds(60));
}

TEST_F(GPlatformTest, UserNameOfTheRealUser) {
  // Starting with "unchanged" shows that the name is replaced. It is compared with the password
  // entry of the real user id, not the effective one.
  GString name("unchanged");
  ASSERT_TRUE(GPlatform::GetUserName(name));
  passwd* entry = getpwuid(getuid());
  ASSERT_NE(nullptr, entry);
  EXPECT_EQ(entry->pw_name, Text(name));
}

// The user's languages, the available codes and the code chosen.
struct LanguageRow {
  const char* name;
  // nullopt stands for a missing preference; an empty vector stands for a preference that is
  // present but empty.
  std::optional<std::vector<std::string>> preferred;
  std::vector<const char*> available;
  const char* chosen;
};
// Prints only the row's name, so gtest messages name the failing row instead of dumping its
// fields.
void PrintTo(const LanguageRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

class GetPreferredLanguage : public testsupport::EncodingSuite<testing::TestWithParam<LanguageRow>> {
protected:
  void TearDown() override { standin::ClearAppleLanguagesForTesting(); }
};

TEST_P(GetPreferredLanguage, ChoosesByTheFirstTwoLetters) {
  const LanguageRow& row = GetParam();
  standin::SetAppleLanguagesForTesting(row.preferred);
  GArray<GBuffer> available;
  for (const char* code : row.available)
    available.Append(GBuffer(code));
  // Starts as "none" so the check shows that GetPreferredLanguage always writes a code.
  GBuffer chosen("none");
  GPlatform::GetPreferredLanguage(available, chosen);
  EXPECT_EQ(std::string(row.chosen), std::string(chosen.GetCString()));
}

// Traced rows: "fr-CA" gives "fr", which matches "frFR" before "en-US" is tried. "FR-fr" is
// lower-cased to "fr". "f" is too short and is skipped, so "de" picks "deDE". With no match, an
// empty list or a missing preference, the choice is "enUS", even when "enUS" is not among the
// available codes.
const LanguageRow kLanguageRows[] = {
    {"FirstPreferredWins", std::vector<std::string>{"fr-CA", "en-US"}, {"enUS", "frFR"}, "frFR"},
    {"NoMatchGivesEnglish", std::vector<std::string>{"pt-BR"}, {"enUS", "frFR"}, "enUS"},
    {"ScriptSubtagIgnored", std::vector<std::string>{"zh-Hans"}, {"enUS", "jaJA", "zhCN"}, "zhCN"},
    {"RegionIgnored", std::vector<std::string>{"de-CH"}, {"enUS", "deDE"}, "deDE"},
    {"LaterPreferenceMatches", std::vector<std::string>{"pt-BR", "de-AT"}, {"enUS", "deDE"}, "deDE"},
    {"LowerCased", std::vector<std::string>{"FR-fr"}, {"enUS", "frFR"}, "frFR"},
    {"TooShortSkipped", std::vector<std::string>{"f", "de"}, {"frFR", "deDE"}, "deDE"},
    {"EmptyList", std::vector<std::string>{}, {"frFR"}, "enUS"},
    {"MissingPreference", std::nullopt, {"frFR"}, "enUS"},
};
// RowName names each instance after the row's name field.
INSTANTIATE_TEST_SUITE_P(Rows, GetPreferredLanguage, testing::ValuesIn(kLanguageRows), testsupport::RowName());

TEST_F(GPlatformTest, PreferredLanguageNonJapanese) {
  // The answer is true only when the first preferred language has at least two letters and they
  // are not "ja" in any case. A later "ja" does not matter, and an empty or missing list gives
  // false.
  const std::pair<std::optional<std::vector<std::string>>, bool> rows[] = {
      {std::vector<std::string>{"ja-JP", "en"}, false},
      {std::vector<std::string>{"JA"}, false},
      {std::vector<std::string>{"en", "ja"}, true},
      {std::vector<std::string>{"e"}, false},
      {std::vector<std::string>{}, false},
      {std::nullopt, false}};
  for (const auto& [languages, expected] : rows) {
    standin::SetAppleLanguagesForTesting(languages);
    // The message names the first language, or "(none)", so the failing row can be found inside
    // the loop.
    EXPECT_EQ(expected, GPlatform::IsPreferredLanguageNonJapanese())
        << (languages && !languages->empty() ? languages->front() : std::string("(none)"));
  }
}

// 11.2.0 gives 0 and nothing is kept. 10.14.6 gives 6015, which is then kept, so 10.20.0 still
// reports 6015.
TEST_F(GPlatformTest, OSVersionCodeIsRememberedOnlyForTen) {
  standin::SetOperatingSystemVersionForTesting(standin::SystemVersion{11, 2, 0});
  EXPECT_EQ(0, GPlatform::GetOSVersion());
  standin::SetOperatingSystemVersionForTesting(standin::SystemVersion{10, 14, 6});
  EXPECT_EQ(6015, GPlatform::GetOSVersion()) << "not remembered after a 0";
  standin::SetOperatingSystemVersionForTesting(standin::SystemVersion{10, 20, 0});
  EXPECT_EQ(6015, GPlatform::GetOSVersion()) << "remembered";
}

// hw.memsize is given in bytes: 17179869184 / 1048576 = 16384 MB. The report is appended after the
// existing "Report\n" text and ends with a blank line.
TEST_F(GPlatformTest, HardwareReportLines) {
  standin::SetSysctlForTesting("kern.version", std::string("Kernel 1"));
  standin::SetSysctlForTesting("hw.physicalcpu", std::string("4"));
  standin::SetSysctlForTesting("hw.logicalcpu", std::string("8"));
  standin::SetSysctlForTesting("machdep.cpu.brand_string", std::string("Test CPU"));
  standin::SetSysctlForTesting("hw.memsize", std::string("17179869184"));
  PMacXSystemInfo info;
  GString report("Report\n");
  info.AppendHardwareReport(report);
  EXPECT_EQ(
      "Report\nMach kernel version: \tKernel 1\nProcessors physically available: \t4\n"
      "Processors logically available: \t8\nProcessor type: \tTest CPU\nMemory available: \t16384 MB\n\n",
      Text(report));
  EXPECT_EQ(16384u, info.GetMemorySizeMB());
  EXPECT_EQ(4u, info.GetPhysicalCPUCount());

  // Without the processor brand, the report stops after the logical CPU count with an "Unable to
  // get processor info" line. It then has no memory line and no closing blank line.
  standin::SetSysctlForTesting("machdep.cpu.brand_string", std::nullopt);
  GString partial;
  info.AppendHardwareReport(partial);
  EXPECT_EQ(
      "Mach kernel version: \tKernel 1\nProcessors physically available: \t4\n"
      "Processors logically available: \t8\n Unable to get processor info...\n",
      Text(partial));
}

TEST_F(GPlatformTest, SystemVersionLine) {
  standin::SetOperatingSystemVersionForTesting(standin::SystemVersion{10, 14, 6});
  GString report;
  PMacXSystemInfo().AppendSystemVersion(report);
  // The version is written as major.minor.patch after a tab.
  EXPECT_EQ("SystemVersion: \t10.14.6\n", Text(report));
}

// GetExistingPath gives the full path for an existing file. It gives an empty path for a missing
// item or a folder, and the "/stale" start shows that the result is reset. GetBundleVersion reads
// CFBundleShortVersionString from Contents/Info.plist, and it is empty when there is no such file.
TEST_F(GPlatformTest, ExistingPathsAndBundleVersions) {
  const testsupport::TemporaryFolder folder("gplatform");
  const std::string root = folder.GetPath();
  ASSERT_FALSE(root.empty());
  std::filesystem::create_directories(root + "/Host.app/Contents");
  std::ofstream(root + "/file.txt") << "x";
  std::ofstream(root + "/Host.app/Contents/Info.plist")
      << "<plist><dict><key>CFBundleShortVersionString</key><string>25.2.1</string></dict></plist>";
  PMacXSystemInfo info;
  GPathName folderPath(root.c_str());
  GPathName found("/stale");
  info.GetExistingPath(found, folderPath, GString("file.txt"));
  EXPECT_EQ(GPathName((root + "/file.txt").c_str()), found);
  info.GetExistingPath(found, folderPath, GString("missing.txt"));
  EXPECT_TRUE(found.IsEmpty());
  info.GetExistingPath(found, folderPath, GString("Host.app"));
  EXPECT_TRUE(found.IsEmpty()) << "a folder is no file";
  EXPECT_EQ("25.2.1", Text(info.GetBundleVersion(GPathName((root + "/Host.app").c_str()))));
  EXPECT_TRUE(info.GetBundleVersion(folderPath).IsEmpty());
}

}  // namespace
