// Tests of the host program's command line.
#include "HostOptions.h"

#include <gtest/gtest.h>

#include "aihost/HostFailure.h"

namespace aihost {
namespace {

// Builds argv with a program name first, as main receives it. The pointers come from inArguments,
// which is held by value, so they stay valid until ParseHostOptions returns.
HostOptions Parse(std::vector<std::string> inArguments) {
  std::vector<const char*> argv{"aihost"};
  for (const std::string& argument : inArguments)
    argv.push_back(argument.c_str());
  return ParseHostOptions(static_cast<int>(argv.size()), argv.data());
}

// One command line sets every option. The repeated --run-menu values are kept in order, and the
// one argument that is not an option becomes mBundle.
TEST(HostOptions, ReadsEveryOption) {
  const HostOptions options =
      Parse({"--document", "Sample.aidoc", "--run-menu", "Export to Sendricor...", "--run-menu", "Other", "--presets",
             "/p", "--mark-weight", "0.5", "--qt-app", "--no-window", "X.aip"});
  EXPECT_EQ(options.mBundle, "X.aip");
  EXPECT_EQ(options.mDocument, "Sample.aidoc");
  EXPECT_EQ(options.mRunMenu, (std::vector<std::string>{"Export to Sendricor...", "Other"}));
  EXPECT_EQ(options.mPresetFolder, "/p");
  // 0.5 is exact in binary, so comparing the double with EXPECT_EQ holds.
  EXPECT_EQ(options.mMarkWeight, 0.5);
  EXPECT_TRUE(options.mQtApplication);
  // --no-window sets mNoWindow and leaves mWindow false. These are separate flags, and giving both
  // is refused (see WindowTwice below).
  EXPECT_FALSE(options.mWindow);
  EXPECT_TRUE(options.mNoWindow);
  EXPECT_FALSE(options.mAnswerDialogs);
  // --pages, --cancel and --hold-dialog are each accepted only together with --answer-dialogs, so
  // every line here gives it.
  EXPECT_EQ(Parse({"--answer-dialogs", "--pages", "1,3", "X.aip"}).mPages, "1,3");
  EXPECT_TRUE(Parse({"--answer-dialogs", "X.aip"}).mAnswerDialogs);
  const HostOptions answers = Parse({"--answer-dialogs", "--cancel", "--hold-dialog", "/tmp/go", "X.aip"});
  EXPECT_TRUE(answers.mCancel);
  EXPECT_EQ(answers.mHoldFile, "/tmp/go");
  EXPECT_EQ(Parse({"--record", "/tmp/host.json", "X.aip"}).mRecordPath, "/tmp/host.json");
  // mHelp is false unless asked for.
  EXPECT_FALSE(Parse({"X.aip"}).mHelp);
}

// Help needs nothing else, and what follows it is not looked at.
TEST(HostOptions, HelpAloneIsEnough) {
  EXPECT_TRUE(Parse({"--help"}).mHelp);
  EXPECT_TRUE(Parse({"-h"}).mHelp);
  // Once --help is seen, the unknown --fast raises no error and no bundle is required.
  EXPECT_TRUE(Parse({"--qt-app", "--help", "--fast"}).mHelp);
  // As the value of an option it is that value.
  EXPECT_EQ(Parse({"--document", "--help", "X.aip"}).mDocument, "--help");
}

// One refused command line. mArguments come after the program name, and mReason is a part of the
// error text.
struct BadLine {
  const char* mName;
  std::vector<std::string> mArguments;
  const char* mReason;
};

class HostOptionsRefuses : public ::testing::TestWithParam<BadLine> {};

TEST_P(HostOptionsRefuses, WithBadParameterNamingTheOption) {
  const BadLine& row = GetParam();
  try {
    Parse(row.mArguments);
    FAIL() << "accepted";
  } catch (const HostFailure& failure) {
    EXPECT_EQ(failure.Code(), kBadParameterErr);
    EXPECT_NE(std::string(failure.what()).find(row.mReason), std::string::npos) << failure.what();
  }
}

// MissingValue puts --document last so that no value follows it. A weight of 0 is refused just
// like a word. The last three rows show that each answer option needs --answer-dialogs.
INSTANTIATE_TEST_SUITE_P(
    Lines, HostOptionsRefuses,
    ::testing::Values(
        BadLine{"NoBundle", {"--qt-app"}, "no plug-in bundle"},
        BadLine{"TwoBundles", {"A.aip", "B.aip"}, "a second plug-in bundle B.aip"},
        BadLine{"UnknownOption", {"--fast", "A.aip"}, "unknown option --fast"},
        BadLine{"MissingValue", {"A.aip", "--document"}, "--document needs a value"},
        BadLine{"ZeroWeight", {"--mark-weight", "0", "A.aip"}, "--mark-weight 0"},
        BadLine{"WordWeight", {"--mark-weight", "thin", "A.aip"}, "--mark-weight thin"},
        BadLine{"WindowTwice", {"--window", "--no-window", "A.aip"}, "--window and --no-window"},
        BadLine{"PagesWithoutAnswers", {"--pages", "1-2", "A.aip"}, "--pages without --answer-dialogs"},
        BadLine{"CancelWithoutAnswers", {"--cancel", "A.aip"}, "--cancel without --answer-dialogs"},
        BadLine{"HoldWithoutAnswers", {"--hold-dialog", "go", "A.aip"}, "--hold-dialog without --answer-dialogs"}),
    [](const ::testing::TestParamInfo<BadLine>& inInfo) { return inInfo.param.mName; });

}  // namespace
}  // namespace aihost
