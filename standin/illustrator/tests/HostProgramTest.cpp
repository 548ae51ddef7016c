// Tests of the host program: it loads the tiny plug-in bundle, sends Startup, runs its menu command, sends
// Shutdown, unloads it and reports what was left behind.

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "support/Command.h"
#include "support/HostTesting.h"
#include "support/PdfTools.h"
#include "support/TestFolder.h"

namespace aihost {
namespace {

using testing::CommandResult;
using testing::ListDefinedSymbols;
using testing::RunCommand;

// Each test gets its own home and output folders, and keeps its outputs apart from HOME.
class HostProgramTest : public ::testing::Test {
protected:
  // Runs the host program with inArguments (inProgramFirst: the program is put before them; else they name what to
  // run), HOME in the test's folder and Qt offscreen.
  CommandResult RunHost(std::vector<std::string> inArguments,
                        std::vector<std::pair<std::string, std::string>> inEnvironment = {},
                        bool inProgramFirst = true) const {
    // With inProgramFirst false, a wrapper such as timeout runs first, and AIHOST_PROGRAM must be
    // given among inArguments.
    if (inProgramFirst)
      inArguments.insert(inArguments.begin(), AIHOST_PROGRAM);
    // HOME is set to the test's own folder, so each run gets a home folder that the test owns.
    inEnvironment.emplace_back("HOME", mHome.Path());
    // The offscreen platform lets the Qt code in the host and the plug-in run without a display.
    inEnvironment.emplace_back("QT_QPA_PLATFORM", "offscreen");
    return RunCommand(inArguments, inEnvironment);
  }

  const testing::TestFolder mHome;
  const testing::TestFolder mOutput;
};

// The parameter is one extra argument put before the others, or an empty string for none.
class HostProgramRuns : public HostProgramTest, public ::testing::WithParamInterface<const char*> {};

// A full run on the sample. Startup, the menu command with the save it played, and Shutdown each
// report 0. Every suite is released as often as it was acquired, and the record says the same.
TEST_P(HostProgramRuns, ThePluginFromStartupToShutdownWithNothingLeft) {
  const std::string pdf = mOutput.File("Tiny.pdf");
  const std::string record = mOutput.File("host.json");
  std::vector<std::string> arguments{
      "--document",      testing::SampleDocumentPath(), "--run-menu", "Tiny Command", "--no-window", "--record", record,
      TINY_PLUGIN_BUNDLE};
  // The empty parameter adds nothing to the command line.
  if (*GetParam() != '\0')
    arguments.insert(arguments.begin(), GetParam());
  // TINY_PLUGIN_OUTPUT tells the tiny plug-in where to save its PDF. That path then appears in the
  // report and in the record.
  const CommandResult result = RunHost(arguments, {{"TINY_PLUGIN_OUTPUT", pdf}});
  EXPECT_EQ(result.mExit, 0) << result.mOut << result.mErr;
  EXPECT_NE(result.mOut.find("Startup: 0\n"), std::string::npos) << result.mOut;
  // The save the plug-in played is reported indented under the menu command that played it,
  // together with its result and the file it wrote.
  EXPECT_NE(result.mOut.find("Menu \"Tiny Command\": 0\n  played \"adobe_saveDocumentAs\": 0 wrote " + pdf + "\n"),
            std::string::npos)
      << result.mOut;
  EXPECT_NE(result.mOut.find("Shutdown: 0\n"), std::string::npos) << result.mOut;
  // Each suite line gives the suite's name, its version, and how many times it was acquired and
  // released. The access suite is acquired twice and released twice.
  EXPECT_NE(result.mOut.find("\"AI Menu Suite\" 1011: acquired 1, released 1\n"), std::string::npos) << result.mOut;
  EXPECT_NE(result.mOut.find("\"SP Access Suite\" 3: acquired 2, released 2\n"), std::string::npos) << result.mOut;
  EXPECT_NE(result.mOut.find("Left acquired or allocated: nothing\n"), std::string::npos) << result.mOut;
  std::string report;
  EXPECT_TRUE(testing::QpdfCheck(pdf, report)) << report;
  // The PDF must pass qpdf's check and have one page box set for each of the sample's three
  // artboards.
  EXPECT_EQ(testing::PdfInfoBoxes(pdf).size(), 3u);
  // The record says the same as data.
  const QJsonObject written = QJsonDocument::fromJson(QByteArray::fromStdString(testing::ReadText(record))).object();
  EXPECT_EQ(written["document"].toObject()["pages"].toInt(), 3);
  // The record names the menu item by its item name TinyItem, not by the menu text given to
  // --run-menu.
  EXPECT_EQ(written["menu"].toArray(), (QJsonArray{QJsonObject{{"item", "TinyItem"}, {"result", 0}}}));
  const QJsonArray saves = written["saves"].toArray();
  ASSERT_EQ(saves.size(), 1);
  EXPECT_EQ(saves[0].toObject()["result"].toInt(-1), 0);
  EXPECT_EQ(saves[0].toObject()["path"].toString().toStdString(), pdf);
  EXPECT_EQ(written["leaks"].toArray(), QJsonArray());
  // A clean end is recorded as status 0, reason "clean" and signal 0. The errors key is absent
  // when there were none.
  EXPECT_EQ(written["exit"].toObject(), (QJsonObject{{"status", 0}, {"reason", "clean"}, {"signal", 0}}));
  EXPECT_FALSE(written.contains("errors"));
}

// Without a Qt application the PDF writer makes one for the save; with the host's own it draws in that one.
INSTANTIATE_TEST_SUITE_P(Applications, HostProgramRuns, ::testing::Values("", "--qt-app"),
                         [](const ::testing::TestParamInfo<const char*>& inInfo) {
                           // Test names must be valid identifiers, so the empty parameter is given
                           // a name of its own.
                           return std::string(*inInfo.param == '\0' ? "NoQtApplication" : "HostsOwnQtApplication");
                         });

// The T in "T PluginMain" marks a symbol defined in the text section. No other defined symbol may
// be listed.
TEST_F(HostProgramTest, PluginLibraryExportsPluginMainAlone) {
  std::vector<std::string> symbols;
  const CommandResult result =
      ListDefinedSymbols(std::string(TINY_PLUGIN_BUNDLE) + "/Contents/MacOS/TinyPlugin.so", symbols);
  ASSERT_EQ(result.mExit, 0) << result.mErr;
  EXPECT_EQ(symbols, (std::vector<std::string>{"T PluginMain"})) << result.mOut;
}

// TINY_PLUGIN_LEAK makes the tiny plug-in leave the blocks suite held and one block allocated.
// Exit 4 goes with the recorded reason "leaks". The report lists one leak per line after the
// colon, and the record keeps the same lines as an array.
TEST_F(HostProgramTest, ReportsWhatALeakyPluginLeftBehind) {
  const std::string record = mOutput.File("host.json");
  const CommandResult result =
      RunHost({"--no-window", "--record", record, TINY_PLUGIN_BUNDLE}, {{"TINY_PLUGIN_LEAK", "1"}});
  EXPECT_EQ(result.mExit, 4) << result.mOut << result.mErr;
  EXPECT_NE(result.mOut.find("Left acquired or allocated: \"SP Blocks Suite\" 2 held 1\n1 memory block\n"),
            std::string::npos)
      << result.mOut;
  const QJsonObject written = QJsonDocument::fromJson(QByteArray::fromStdString(testing::ReadText(record))).object();
  EXPECT_EQ(written["leaks"].toArray(), (QJsonArray{"\"SP Blocks Suite\" 2 held 1", "1 memory block"}));
  EXPECT_EQ(written["exit"].toObject()["reason"].toString().toStdString(), "leaks");
}

// SIGINT while the menu window is shown closes it: the host still sends Shutdown and ends as interrupted.
TEST_F(HostProgramTest, AnInterruptClosesTheMenuWindowAndStillShutsDown) {
  // The host's output goes to a file through the shell, not to the captured output, so that the
  // script can watch it.
  const std::string out = mOutput.File("host.out");
  // The host runs in the background of a shell that sends SIGINT once the window is shown; the whole run is
  // bounded by timeout, which kills a host that does not end.
  const std::string script =
      "\"$0\" \"$@\" > \"$HOST_OUT\" 2>&1 & host=$!; "
      "until grep -q '^Menu window: shown' \"$HOST_OUT\"; do kill -0 $host 2> /dev/null || break; sleep 0.05; done; "
      "kill -INT $host; wait $host";
  // timeout sends TERM after 60 seconds and KILL 5 seconds after that. Under bash -c,
  // AIHOST_PROGRAM becomes $0 and the rest become $@. The loop polls every 0.05 s and stops early
  // if kill -0 finds the host gone. wait then returns the host's status, which bash passes on as
  // its own.
  const CommandResult result =
      RunHost({"timeout", "-k", "5", "60", "bash", "-c", script, AIHOST_PROGRAM, "--window", TINY_PLUGIN_BUNDLE},
              {{"HOST_OUT", out}}, false);
  const std::string report = testing::ReadText(out);
  // Exit 6 goes with the report "interrupted by signal 2" (SIGINT).
  EXPECT_EQ(result.mExit, 6) << report << result.mErr;
  const size_t shown = report.find("Menu window: shown until it is closed\n");
  ASSERT_NE(shown, std::string::npos) << report;
  // The search for Shutdown starts at the shown line, so Shutdown must come after the window was
  // shown.
  EXPECT_NE(report.find("Shutdown: 0\n", shown), std::string::npos) << report;
  EXPECT_NE(report.find("interrupted by signal 2"), std::string::npos) << report;
  EXPECT_NE(report.find("Left acquired or allocated: nothing\n"), std::string::npos) << report;
}

TEST_F(HostProgramTest, HelpPrintsTheUsageAndEnds) {
  const CommandResult result = RunHost({"--help"});
  EXPECT_EQ(result.mExit, 0) << result.mErr;
  // rfind from position 0 matches only at the start, so this checks that the output begins with
  // the usage line.
  EXPECT_EQ(result.mOut.rfind("usage: aihost ", 0), 0u) << result.mOut;
  EXPECT_NE(result.mOut.find("Exit codes: 0 "), std::string::npos) << result.mOut;
  // Help writes nothing to standard error.
  EXPECT_EQ(result.mErr, "");
}

// With no --document given, the host finds the item disabled. It exits 1, sends no menu message,
// and still sends Shutdown with nothing left.
TEST_F(HostProgramTest, SendsNoCommandForADisabledItemButStillShutsDown) {
  const CommandResult result = RunHost({"--run-menu", "Tiny Command", "--no-window", TINY_PLUGIN_BUNDLE});
  EXPECT_EQ(result.mExit, 1) << result.mOut << result.mErr;
  EXPECT_NE(result.mErr.find("aihost: error 'PARM': the menu item \"Tiny Command\" is disabled"), std::string::npos)
      << result.mErr;
  EXPECT_EQ(result.mOut.find("Menu \""), std::string::npos) << result.mOut;
  EXPECT_NE(result.mOut.find("Shutdown: 0\n"), std::string::npos) << result.mOut;
  EXPECT_NE(result.mOut.find("Left acquired or allocated: nothing\n"), std::string::npos) << result.mOut;
}

// One failing run. mExit is the expected exit code, and mError is a part of the error text.
struct Failure {
  const char* mName;
  std::vector<std::string> mArguments;
  int mExit;
  const char* mError;
};

class HostProgramFails : public HostProgramTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(HostProgramFails, WithAnExitCodeAndANumberedError) {
  const Failure& row = GetParam();
  const CommandResult result = RunHost(row.mArguments);
  EXPECT_EQ(result.mExit, row.mExit) << result.mOut << result.mErr;
  EXPECT_NE(result.mErr.find(row.mError), std::string::npos) << result.mErr;
}

// The rows tie exit codes to kinds of failure. Exit 2 is a bad command line. Exit 3 is a bundle or
// document that cannot be loaded. Exit 1 is a menu item that is not found. Exit 7 is a record that
// cannot be written. The error text starts with "aihost: error" and a four-character code in
// quotes.
INSTANTIATE_TEST_SUITE_P(
    Runs, HostProgramFails,
    ::testing::Values(
        Failure{"UnknownOption", {"--fast", TINY_PLUGIN_BUNDLE}, 2, "aihost: error 'PARM': unknown option --fast"},
        Failure{"MissingBundle", {"/nonexistent/Gone.aip"}, 3, "aihost: error '!Acq': /nonexistent/Gone.aip"},
        Failure{"BundleWithoutEntry", {NO_ENTRY_PLUGIN_BUNDLE}, 3, "no PluginMain"},
        Failure{"MissingDocument",
                {"--document", "/nonexistent/x.aidoc", "--no-window", TINY_PLUGIN_BUNDLE},
                3,
                "aihost: error 'PARM': /nonexistent/x.aidoc"},
        Failure{"UnknownMenuItem",
                {"--run-menu", "Nothing", "--no-window", TINY_PLUGIN_BUNDLE},
                1,
                "no menu item \"Nothing\""},
        Failure{"RecordThatCannotBeWritten",
                {"--record", "/nonexistent/host.json", "--no-window", TINY_PLUGIN_BUNDLE},
                7,
                "cannot write the record /nonexistent/host.json"}),
    [](const ::testing::TestParamInfo<Failure>& inInfo) { return inInfo.param.mName; });

}  // namespace
}  // namespace aihost
