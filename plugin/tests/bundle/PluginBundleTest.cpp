// The plug-in deliverable in real processes: the built bundle Sendric_RU2021.aip, loaded by the stand-in host
// program from start-up to shutdown, with the stand-in Printer Processor running for the export; what the
// package extractions leave in /tmp after exports that succeed, fail or are cancelled, after a stop, and after a
// host killed in the middle of an export; two hosts of one user at once, entries of the purge list that the
// plug-in did not make, the rights of the preset copy, another user at the extraction folders, and the message of
// each reason a package gives no preset; and the link under faults: a full mailbox, a lock that is never
// released, a directory of another user, the objects' modes.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StandinProcess.h"
#include "TestFiles.h"
#include "pplink/testing/OtherUser.h"
#include "pplink/testing/SharedObjects.h"
#include "support/Command.h"
#include "support/PdfTools.h"
#include "testing/ChildProcess.h"
#include "testing/HelperProcess.h"
#include "testing/RowName.h"
#include "testing/TemporaryFolder.h"
#include "testing/WaitUntil.h"

namespace {

using aihost::testing::CommandResult;
using aihost::testing::ListDefinedSymbols;
using aihost::testing::RunCommand;

const std::string kBundle = SENDRIC_PLUGIN_BUNDLE;
constexpr char kPrefsFolder[] = "/Library/Preferences/Vorlund Prefs Folder/Sendric_RU2021_Illustrator";
constexpr char kMenuItemLine[] =
    "  \"SaveAsVouchwellPDF\" in \"Save For\": \"Export to Sendricor...\", options 0, updated 1 (0 0 0 0, 0x40, "
    "0x0), key 'E' modifiers 6\n";
// What the command shows for a PDF that no Printer Processor took.
constexpr char kNotDeliveredLine[] =
    "  message \"Export to Sendricor error\": Unable to automatically launch Sendricor. Launch the Sendricor manually "
    "and try again.\n";
using std::chrono::milliseconds;

bool IsFile(const std::string& inPath) {
  struct stat info {};
  return stat(inPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

mode_t ModeOf(const std::string& inPath) {
  struct stat info {};
  return stat(inPath.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class PluginBundleTest : public ::testing::Test {
protected:
  // The host program with the bundle, HOME the test's own folder, offscreen.
  CommandResult RunHost(std::vector<std::string> inArguments,
                        std::vector<std::pair<std::string, std::string>> inEnvironment = {}) const {
    inArguments.insert(inArguments.begin(), AIHOST_PROGRAM);
    inArguments.push_back(kBundle);
    inEnvironment.emplace_back("HOME", mHome.GetPath());
    inEnvironment.emplace_back("TMPDIR", mHome.GetPath());
    inEnvironment.emplace_back("QT_QPA_PLATFORM", "offscreen");
    return RunCommand(inArguments, inEnvironment);
  }

  // Starts the host program as RunHost runs it, its output and errors going to the file inReport; as the other
  // user when inAsOtherUser.
  testsupport::ChildProcess StartHost(std::vector<std::string> inArguments, const std::string& inReport,
                                      bool inAsOtherUser = false) const {
    return StartHostAfter(std::move(inArguments), inReport,
                          [inAsOtherUser] { return !inAsOtherUser || ipctest::BecomeOtherUser(); });
  }

  // StartHost with inPrepare run in the child before the program starts; the child ends with 125 when it returns
  // false.
  testsupport::ChildProcess StartHostAfter(std::vector<std::string> inArguments, const std::string& inReport,
                                           const std::function<bool()>& inPrepare) const {
    inArguments.insert(inArguments.begin(), AIHOST_PROGRAM);
    inArguments.push_back(kBundle);
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      const std::string text = *variable;
      if (text.rfind("HOME=", 0) != 0 && text.rfind("TMPDIR=", 0) != 0 && text.rfind("QT_QPA_PLATFORM=", 0) != 0)
        environment.push_back(text);
    }
    environment.insert(environment.end(),
                       {"HOME=" + mHome.GetPath(), "TMPDIR=" + mHome.GetPath(), "QT_QPA_PLATFORM=offscreen"});
    std::vector<char*> argv;
    for (std::string& argument : inArguments)
      argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : environment)
      envp.push_back(variable.data());
    envp.push_back(nullptr);
    return testsupport::ChildProcess([&] {
      const int report = open(inReport.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (report < 0 || dup2(report, 1) < 0 || dup2(report, 2) < 0)
        return 126;
      if (!inPrepare())
        return 125;
      execve(argv[0], argv.data(), envp.data());
      return 127;
    });
  }

  testsupport::TemporaryFolder mHome{"plugin-bundle"};
};

TEST_F(PluginBundleTest, HoldsTheLibraryAndItsResources) {
  for (const char* file : {"Contents/MacOS/Sendric_RU2021.so", "Contents/Resources/Sendric_RU2021Defaults.prefs",
                           "Contents/Resources/Strings/Plugin_deDE.qm", "Contents/Resources/Strings/CSP_deDE.lng",
                           "Contents/Resources/Strings/Plugin_jaJA.qm", "Contents/Resources/Artwork/GQUICloseTab.png",
                           "Contents/QtLibs/platforms/libqoffscreen.so", "Contents/QtLibs/platforms/libqxcb.so"})
    EXPECT_TRUE(IsFile(kBundle + "/" + file)) << file;
}

TEST_F(PluginBundleTest, ItsLibraryExportsPluginMainAlone) {
  std::vector<std::string> symbols;
  const CommandResult result = ListDefinedSymbols(kBundle + "/Contents/MacOS/Sendric_RU2021.so", symbols);
  ASSERT_EQ(result.mExit, 0) << result.mErr;
  EXPECT_EQ(symbols, (std::vector<std::string>{"T PluginMain"})) << result.mOut;
}

TEST_F(PluginBundleTest, StartsWithEveryFolderMissingAndStopsLeavingNothing) {
  const CommandResult result = RunHost({"--document", AIHOST_SAMPLE_DOCUMENT, "--no-window"});
  EXPECT_EQ(result.mExit, 0) << result.mOut << result.mErr;
  EXPECT_NE(result.mOut.find("Startup: 0\nMenu items:\n" + std::string(kMenuItemLine)), std::string::npos)
      << result.mOut;
  EXPECT_NE(result.mOut.find("Shutdown: 0\n"), std::string::npos) << result.mOut;
  EXPECT_NE(result.mOut.find("Left acquired or allocated: nothing\n"), std::string::npos) << result.mOut;
  EXPECT_EQ(ModeOf(mHome.GetPath() + kPrefsFolder), 0700u);
  EXPECT_EQ(ModeOf(mHome.GetPath() + kPrefsFolder + "/SendricPlugins.pref"), 0600u);
}

// The files of a folder whose names begin with inPrefix.
std::vector<std::string> FilesStartingWith(const std::string& inFolder, const std::string& inPrefix) {
  std::vector<std::string> names;
  if (DIR* folder = opendir(inFolder.c_str())) {
    while (const dirent* entry = readdir(folder)) {
      if (std::string(entry->d_name).rfind(inPrefix, 0) == 0)
        names.push_back(entry->d_name);
    }
    closedir(folder);
  }
  return names;
}

// The path after "wrote " in the host's report of the save.
std::string WrittenPDF(const std::string& inReport) {
  const std::string mark = "  played \"adobe_saveDocumentAs\": 0 wrote ";
  const size_t at = inReport.find(mark);
  if (at == std::string::npos)
    return std::string();
  const size_t start = at + mark.size();
  return inReport.substr(start, inReport.find('\n', start) - start);
}

constexpr char kTemporaryFolder[] = "/tmp";

// The host program's arguments that open the sample document and run the export with the dialog answered.
std::vector<std::string> ExportArguments() {
  return {"--document", AIHOST_SAMPLE_DOCUMENT, "--run-menu", "SaveAsVouchwellPDF", "--no-window", "--answer-dialogs"};
}

// The PDF a host reported, and the unique sub-folder it went into when an earlier PDF was there.
void RemoveWrittenPDF(const std::string& inPDF) {
  std::remove(inPDF.c_str());
  if (inPDF.find("/Proof/Sample.pdf") == std::string::npos)
    rmdir(inPDF.substr(0, inPDF.rfind('/')).c_str());
}

// inText as the UTF-16 (little endian) text of the plug-in's preferences file holds it.
std::string Wide(const std::string& inText) {
  std::string wide;
  for (char c : inText)
    wide += std::string{c, '\0'};
  return wide;
}

// Writes the plug-in's preferences file under inHome with a blank line inside its first block, so that a load
// stops there; returns its bytes.
std::string WriteDamagedPreferences(const std::string& inHome) {
  const std::string folder = inHome + kPrefsFolder;
  const std::string damaged =
      "\xFF\xFE" + Wide(
                       "#BEGINPREFS\r\r\"DIRoziveUI\"\r#BEGINDICT\r\"LastSelectedPDFSetting\" \"Proof\"\r\r"
                       "\"IncludeFilePackageChecked\" \"true\"\r#ENDDICT\r\r\"SmartFileList\"\r#BEGINDICT\r"
                       "\"MaxCount\" \"1\"\r\"FilePathName_1\" \"/nowhere/Vorlund_Sendricor_PDF_left\"\r"
                       "#ENDDICT\r\r#ENDPREFS\r");
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/SendricPlugins.pref", std::ios::binary) << damaged;
  chmod((folder + "/SendricPlugins.pref").c_str(), 0600);
  return damaged;
}

// The export end to end: the stand-in Printer Processor runs with the demonstration Sendricor (its package built
// with the plug-in's defaults, its preset under a name of this test's own), the host program runs the command
// with the dialog answered. The extraction folders (in /tmp, whatever TMPDIR says) are told from those of every
// other program by that name: each test checks that it left none, and takes away any it finds.
class PluginExportTest : public PluginBundleTest {
protected:
  void SetUp() override {
    mObjectsBefore = ipctest::LeftLinkObjects();
    static int sTests = 0;
    mPresetName = "SendricorProof-" + std::to_string(getpid()) + "-" + std::to_string(++sTests) + ".joboptions";
    const std::string demo = std::filesystem::path(SENDRIC_DEMO_SENDRICORS).parent_path() / "SendricorProof.joboptions";
    std::filesystem::copy_file(demo, mLogFolder.File(mPresetName));
    std::string config = ppstandin_test::ReadFile(SENDRIC_DEMO_SENDRICORS);
    const std::string line = "Package.PrinterFile = SendricorProof.joboptions";
    ASSERT_NE(config.find(line), std::string::npos);
    config.replace(config.find(line), line.size(), "Package.PrinterFile = " + mLogFolder.File(mPresetName));
    std::ofstream(mLogFolder.File("Sendricors.conf"), std::ios::binary) << config;
    std::vector<std::string> arguments{
        "--config", mLogFolder.File("Sendricors.conf"), "--package-defaults", SENDRIC_PLUGIN_DEFAULTS, "--log", mLog};
    for (const std::string& option : ProcessorOptions())
      arguments.push_back(option);
    mProcessor = std::make_unique<ppstandin_test::StandinProcess>(arguments, mHome.GetPath());
    ASSERT_TRUE(mProcessor->WaitReady());
  }

  void TearDown() override {
    if (mProcessor != nullptr) {
      EXPECT_EQ(mProcessor->Stop(), 0);
    }
    mProcessor.reset();
    // Nothing of the link is left behind; what an earlier run left may be swept away by this one.
    const std::set<std::string> left = ipctest::LinkObjectsLeftSince(mObjectsBefore);
    EXPECT_TRUE(left.empty()) << "left in /dev/shm: " << ::testing::PrintToString(left);
    const std::vector<std::string> extractions = Extractions();
    EXPECT_TRUE(extractions.empty()) << "left in /tmp: " << ::testing::PrintToString(extractions);
    for (const std::string& folder : extractions)
      std::filesystem::remove_all(folder);
  }

  // Options of the stand-in Printer Processor besides its Sendricor and its log.
  virtual std::vector<std::string> ProcessorOptions() const { return {}; }

  CommandResult Export(const std::string& inPages,
                       std::vector<std::pair<std::string, std::string>> inEnvironment = {}) const {
    std::vector<std::string> arguments = ExportArguments();
    if (!inPages.empty()) {
      arguments.push_back("--pages");
      arguments.push_back(inPages);
    }
    return RunHost(arguments, std::move(inEnvironment));
  }

  // The folders in /tmp that hold this test's preset as an extraction holds it (PrinterFiles/<name>), but
  // inExcept, in the order the folder lists them.
  std::vector<std::string> Extractions(const std::string& inExcept = std::string()) const {
    std::vector<std::string> folders;
    DIR* temporary = opendir(kTemporaryFolder);
    if (temporary == nullptr)
      return folders;
    while (const dirent* entry = readdir(temporary)) {
      const std::string folder = std::string(kTemporaryFolder) + "/" + entry->d_name;
      struct stat info {};
      if (folder != inExcept && lstat((folder + "/PrinterFiles/" + mPresetName).c_str(), &info) == 0)
        folders.push_back(folder);
    }
    closedir(temporary);
    return folders;
  }

  // The plug-in's preferences file as it stands.
  std::string Prefs() const {
    return ppstandin_test::ReadFile(mHome.GetPath() + kPrefsFolder + "/SendricPlugins.pref");
  }

  std::map<std::string, std::string> JobFields(size_t inIndex) const {
    const std::vector<ppstandin_test::LogRecord> records = ppstandin_test::ReadLog(mLog);
    if (records.size() <= inIndex)
      return {};
    return std::map<std::string, std::string>(records[inIndex].mFields.begin(), records[inIndex].mFields.end());
  }

  testsupport::TemporaryFolder mLogFolder{"plugin-bundle-jobs"};
  std::string mLog = mLogFolder.File("jobs.log");
  std::string mPresetName;
  std::set<std::string> mObjectsBefore;
  std::unique_ptr<ppstandin_test::StandinProcess> mProcessor;
};

TEST_F(PluginExportTest, WritesTheChosenPagesAndSubmitsThePDFAsTheJob) {
  const CommandResult result = Export("1,3");
  ASSERT_EQ(result.mExit, 0) << result.mOut << result.mErr;
  EXPECT_NE(result.mOut.find("  answered \"Export to Sendricor\" with OK\n"), std::string::npos) << result.mOut;
  EXPECT_EQ(result.mOut.find("  message "), std::string::npos) << result.mOut;
  EXPECT_NE(result.mOut.find("Left acquired or allocated: nothing\n"), std::string::npos) << result.mOut;

  const std::string pdf = WrittenPDF(result.mOut);
  ASSERT_FALSE(pdf.empty()) << result.mOut;
  // The temporary folder + the login name + the Sendricor's name (or a unique sub-folder of it when an earlier
  // PDF is there).
  const size_t sendricor = pdf.find("/Proof/");
  ASSERT_NE(sendricor, std::string::npos) << pdf;
  const std::string sendricorFolder = pdf.substr(0, sendricor + 6);
  EXPECT_EQ(pdf.rfind("/tmp/", 0), 0u) << pdf;
  EXPECT_EQ(pdf.substr(pdf.size() - 11), "/Sample.pdf") << pdf;
  std::string report;
  EXPECT_TRUE(aihost::testing::QpdfCheck(pdf, report)) << report;
  // Artboards 1 and 3 with the Sendricor's 9 pt of bleed and its marks 6 pt off the trim.
  const std::vector<aihost::testing::PdfInfoPage> pages = aihost::testing::PdfInfoBoxes(pdf);
  ASSERT_EQ(pages.size(), 2u);
  const double trims[2][2] = {{419.53, 595.28}, {360, 360}};
  for (size_t page = 0; page < pages.size(); ++page) {
    SCOPED_TRACE(page);
    EXPECT_NEAR(pages[page].mTrim.Width(), trims[page][0], 0.01);
    EXPECT_NEAR(pages[page].mTrim.Height(), trims[page][1], 0.01);
    EXPECT_NEAR(pages[page].mBleed.Width(), trims[page][0] + 18, 0.01);
    EXPECT_NEAR(pages[page].mMedia.Width(), trims[page][0] + 2 * (6 + 18), 0.01);
  }

  ASSERT_TRUE(ppstandin_test::WaitForRecords(mLog, 1));
  const std::map<std::string, std::string> job = JobFields(0);
  EXPECT_EQ(job.at("JobPath"), pdf);
  EXPECT_EQ(job.at("PrinterName"), "Proof");
  EXPECT_EQ(job.at("PortName"), "10987");
  EXPECT_EQ(job.at("CopyCount"), "1");

  // Shutdown took the preset copies away and wrote the preferences.
  EXPECT_TRUE(FilesStartingWith(mHome.GetPath() + "/Library/Application Support/Adobe/Adobe PDF/Settings",
                                "Vorlund_Sendricor_PDF")
                  .empty());
  const std::string prefs = Prefs();
  EXPECT_EQ(prefs.substr(0, 2), "\xFF\xFE");
  EXPECT_NE(prefs.find(Wide("LastSelectedPDFSetting")), std::string::npos);

  // A second export keeps the first PDF and lands in a new unique sub-folder beside it.
  const CommandResult second = Export("");
  ASSERT_EQ(second.mExit, 0) << second.mOut << second.mErr;
  const std::string again = WrittenPDF(second.mOut);
  EXPECT_EQ(again.rfind(sendricorFolder + "/", 0), 0u) << again;
  EXPECT_NE(again.substr(0, again.rfind('/')), sendricorFolder) << again;
  EXPECT_NE(again, pdf);
  EXPECT_TRUE(IsFile(pdf));
  EXPECT_EQ(aihost::testing::PdfInfoBoxes(again).size(), 3u);
  ASSERT_TRUE(ppstandin_test::WaitForRecords(mLog, 2));
  EXPECT_EQ(JobFields(1).at("JobPath"), again);
  // The PDFs are left for the Printer Processor; the test takes its own away.
  for (const std::string& written : {again, pdf}) {
    std::remove(written.c_str());
    if (written.substr(0, written.rfind('/')) != sendricorFolder)
      rmdir(written.substr(0, written.rfind('/')).c_str());
  }
}

// However an export ends, and in a run without one, the host leaves no extraction folder behind (the fixture
// checks /tmp after each test) and nothing listed among the plug-in's owned paths.
struct EndRow {
  const char* name;
  std::vector<std::string> mArguments;  // after the export's own (empty: no export, only start-up and shutdown)
  const char* mSeen;                    // a line of the host's report that shows the run went this way
};

const EndRow kEndRows[] = {
    {"Done", {"--pages", "2"}, "  played \"adobe_saveDocumentAs\": 0 wrote "},
    {"PagesBeyondTheDocument", {"--pages", "9"}, "  message \"Export to Sendricor error\""},
    {"Cancelled", {"--cancel"}, "  answered \"Export to Sendricor\" with Cancel\n"},
    {"StartAndStopOnly", {}, "Shutdown: 0\n"},
};

void PrintTo(const EndRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

class PluginExportEnds : public PluginExportTest, public ::testing::WithParamInterface<EndRow> {};

TEST_P(PluginExportEnds, LeaveNoExtractionBehind) {
  std::vector<std::string> arguments = {"--document", AIHOST_SAMPLE_DOCUMENT, "--no-window"};
  if (!GetParam().mArguments.empty()) {
    arguments = ExportArguments();
    arguments.insert(arguments.end(), GetParam().mArguments.begin(), GetParam().mArguments.end());
  }
  const CommandResult result = RunHost(arguments);
  EXPECT_NE(result.mOut.find(GetParam().mSeen), std::string::npos) << result.mOut << result.mErr;
  EXPECT_NE(result.mOut.find("Shutdown: 0\n"), std::string::npos) << result.mOut;
  EXPECT_EQ(Extractions(), std::vector<std::string>());
  EXPECT_EQ(Prefs().find(Wide("FilePathName_")), std::string::npos) << "still listed";
  const std::string pdf = WrittenPDF(result.mOut);
  if (!pdf.empty())
    RemoveWrittenPDF(pdf);
}

INSTANTIATE_TEST_SUITE_P(Rows, PluginExportEnds, ::testing::ValuesIn(kEndRows), testsupport::RowName());

// A host killed while its export dialog is open leaves the one extraction folder it has then, the dialog
// request's, listed in its preferences; the next start of the plug-in with the same HOME deletes it, and leaves
// alone a folder of another program that looks the same but was never listed.
TEST_F(PluginExportTest, TheNextStartRemovesWhatAKilledHostLeftAndNothingElse) {
  const std::string report = mLogFolder.File("killed.out");
  std::vector<std::string> arguments = ExportArguments();
  arguments.insert(arguments.end(), {"--hold-dialog", mLogFolder.File("never")});
  testsupport::ChildProcess host = StartHost(arguments, report);
  ASSERT_TRUE(
      testsupport::WaitUntil([&] { return ppstandin_test::ReadFile(report).find("  holding ") != std::string::npos; },
                             std::chrono::milliseconds(60000)))
      << ppstandin_test::ReadFile(report);
  const std::vector<std::string> left = Extractions();
  ASSERT_EQ(left.size(), 1u) << "the dialog's request alone holds one: " << ::testing::PrintToString(left);
  EXPECT_NE(Prefs().find(Wide(left[0])), std::string::npos) << "listed while it lives";
  host.Signal(SIGKILL);
  host.Wait();
  ASSERT_EQ(host.GetEndSignal(), SIGKILL) << ppstandin_test::ReadFile(report);
  ASSERT_EQ(Extractions(), left);

  char other[] = "/tmp/XXXXXX";
  ASSERT_NE(mkdtemp(other), nullptr);
  const std::string otherPreset = std::string(other) + "/PrinterFiles/" + mPresetName;
  std::filesystem::create_directories(std::filesystem::path(otherPreset).parent_path());
  std::filesystem::copy_file(mLogFolder.File(mPresetName), otherPreset);

  const CommandResult next = RunHost({"--document", AIHOST_SAMPLE_DOCUMENT, "--no-window"});
  EXPECT_EQ(next.mExit, 0) << next.mOut << next.mErr;
  EXPECT_EQ(Extractions(other), std::vector<std::string>());
  EXPECT_TRUE(std::filesystem::exists(otherPreset)) << "another program's folder is not the plug-in's to delete";
  EXPECT_EQ(Prefs().find(Wide("FilePathName_")), std::string::npos) << "still listed";
  std::filesystem::remove_all(other);

  // The killed host also left the link's lock object of the directory counted as in use: that is the link's
  // affair, not this test's. It goes once the Printer Processor has stopped, so that later tests start without it.
  EXPECT_EQ(mProcessor->Stop(), 0);
  mProcessor.reset();
  const std::string lock = "VorShLGIPC_PP";
  if (mObjectsBefore.count(lock) == 0)
    shm_unlink(("/" + lock).c_str());
}

TEST_F(PluginExportTest, SpeaksGermanWhenTheUserDoes) {
  const CommandResult result = Export("2", {{"LANGUAGE", "de_DE"}});
  ASSERT_EQ(result.mExit, 0) << result.mOut << result.mErr;
  EXPECT_NE(result.mOut.find("\"Save For\": \"An Sendricor exportieren...\""), std::string::npos) << result.mOut;
  const std::string pdf = WrittenPDF(result.mOut);
  EXPECT_EQ(aihost::testing::PdfInfoBoxes(pdf).size(), 1u);
  RemoveWrittenPDF(pdf);
}

// The Printer Processor's mailbox is full and it reads it only a minute later: the job cannot get in during the
// link's wait, so the export says that no Printer Processor took it.
class PluginFullMailboxTest : public PluginExportTest {
protected:
  std::vector<std::string> ProcessorOptions() const override { return {"--prefill", "32760", "--read-late", "60000"}; }
};

TEST_F(PluginFullMailboxTest, AJobThatFindsTheMailboxFullIsReportedAsNotDelivered) {
  const std::string report = mLogFolder.File("host.out");
  testsupport::ChildProcess host = StartHost(ExportArguments(), report);
  // The link's wait is 3.3 s; the host is given far more, so that only a hang fails here.
  const int exit = host.Wait(milliseconds(60000));
  const std::string output = ppstandin_test::ReadFile(report);
  ASSERT_EQ(exit, 0) << output;
  // The host's errors go to the same file, so a line of Qt's may stand between the answer and the message.
  const size_t answered = output.find("  answered \"Export to Sendricor\" with OK\n");
  ASSERT_NE(answered, std::string::npos) << output;
  EXPECT_NE(output.find(kNotDeliveredLine, answered), std::string::npos) << output;
  EXPECT_NE(output.find("Shutdown: 0\n"), std::string::npos) << output;
  const std::string pdf = WrittenPDF(output);
  EXPECT_FALSE(pdf.empty()) << "the PDF is written all the same";

  // The job never got in (nor at the host's quit): once the Printer Processor has read and stopped, its log holds
  // the filler alone.
  ASSERT_EQ(mProcessor->Stop(), 0);
  mProcessor.reset();
  const std::vector<ppstandin_test::LogRecord> records = ppstandin_test::ReadLog(mLog);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].mKind, 1u);
  RemoveWrittenPDF(pdf);
}

// The host and the link's objects without a Printer Processor at first: the system's directory is cleared before
// and after each test, and the demonstration Sendricor can be put in the registry.
class PluginLinkTest : public PluginBundleTest {
protected:
  void SetUp() override { ipctest::RemoveDirectoryObjects(); }
  void TearDown() override {
    // A test that failed on the way killed its Printer Processor, whose mailbox would stay.
    if (mProcessorPid > 0)
      ipctest::RemoveMailboxObjects(mProcessorPid, 0);
    ipctest::RemoveDirectoryObjects();
  }

  // The registry with the demonstration Sendricor and its package, written by the stand-in, which then ends.
  void WriteRegistry() const {
    const auto [code, errors] = ppstandin_test::RunStandin(
        {"--config", SENDRIC_DEMO_SENDRICORS, "--package-defaults", SENDRIC_PLUGIN_DEFAULTS, "--registry-only"},
        mHome.GetPath());
    ASSERT_EQ(code, 0) << errors;
  }

  // The host started as StartHost starts it, waited for with inLimit (killed when it did not end by then): its
  // exit, -1 then, and what it printed.
  CommandResult RunHostBeside(std::vector<std::string> inArguments, milliseconds inLimit, bool inAsOtherUser) {
    const std::string report = mReports.File("host.out");
    testsupport::ChildProcess host = StartHost(std::move(inArguments), report, inAsOtherUser);
    CommandResult result;
    result.mExit = host.Wait(inLimit);
    result.mOut = ppstandin_test::ReadFile(report);
    return result;
  }

  testsupport::TemporaryFolder mReports{"plugin-bundle-host"};
  pid_t mProcessorPid = -1;
};

// The 80 bytes of a finished lock object whose lock word is inHolder.
std::vector<u8> LockObject(u32 inHolder) {
  std::vector<u8> lock = ipctest::Join(
      {ipctest::Bytes(0x4D555458), ipctest::Bytes(1), ipctest::Bytes(1), ipctest::Bytes(inHolder), ipctest::Bytes(0)});
  lock.resize(80, 0);
  return lock;
}

// The directory's lock word names a process that runs but never releases it (a holder killed while holding,
// whose pid went to an unrelated process): the plug-in's start gives up on the link after the lock's limit and
// goes on, and the command says that no Printer Processor took the PDF and why the link did not start.
TEST_F(PluginLinkTest, ALockThatIsNeverReleasedLeavesTheHostWithoutTheLinkAndTheCommandSaysSo) {
  WriteRegistry();
  testsupport::HelperProcess unrelated(testsupport::LongNameHelperPath());
  ASSERT_TRUE(unrelated.Ready());
  const std::vector<u8> lock = LockObject(static_cast<u32>(unrelated.Pid()));
  ipctest::WriteObject("/VorShLGIPC_PP", lock);

  // The unrelated process ends by itself after a minute: a host that waits for it is killed before then.
  const CommandResult result = RunHostBeside(ExportArguments(), milliseconds(40000), false);
  ASSERT_EQ(result.mExit, 0) << result.mOut;
  EXPECT_NE(result.mOut.find("Startup: 0\nMenu items:\n" + std::string(kMenuItemLine)), std::string::npos)
      << result.mOut;
  std::string notDelivered = kNotDeliveredLine;
  notDelivered.insert(notDelivered.size() - 1, "\nThe shared memory lock /VorShLGIPC_PP is held by the process " +
                                                   std::to_string(unrelated.Pid()) +
                                                   ", which does not release it (40172)");
  EXPECT_NE(result.mOut.find(notDelivered), std::string::npos) << result.mOut;
  EXPECT_NE(result.mOut.find("Shutdown: 0\n"), std::string::npos) << result.mOut;
  EXPECT_EQ(ipctest::ReadObject("/VorShLGIPC_PP"), lock) << "the lock is left as it was";
  RemoveWrittenPDF(WrittenPDF(result.mOut));
}

// The directory of the same fixed name belongs to another user (here root's, made owner-only, and the host runs as
// the other user): the plug-in refuses it at once and starts without the link, and the objects stay as they were.
TEST_F(PluginLinkTest, ADirectoryOfAnotherUserIsLeftAloneAndTheHostStartsWithoutTheLink) {
  if (!ipctest::CanActAsOtherUser())
    GTEST_SKIP() << ipctest::kNeedsRoot;
  // A whole, empty directory (format 1, end 12) listing this running process.
  std::vector<u8> data = ipctest::Join(
      {ipctest::Bytes(4108 + 3084), ipctest::Bytes(1), ipctest::Bytes(4), ipctest::Bytes(static_cast<u32>(getpid()))});
  data.resize(4108, 0);
  data = ipctest::Join({data, ipctest::Bytes(1), ipctest::Bytes(0), ipctest::Bytes(12)});
  data.resize(4108 + 3084, 0);
  const std::vector<u8> lock = LockObject(0);
  ipctest::WriteObject("/VorShDGIPC_PP", data);
  ipctest::WriteObject("/VorShLGIPC_PP", lock);
  const u64 dataInode = ipctest::ObjectInode("/VorShDGIPC_PP");
  const u64 lockInode = ipctest::ObjectInode("/VorShLGIPC_PP");
  ASSERT_EQ(chown(mHome.GetPath().c_str(), ipctest::kOtherUser, ipctest::kOtherUser), 0);

  const CommandResult result = RunHostBeside({"--no-window"}, milliseconds(40000), true);
  ASSERT_EQ(result.mExit, 0) << result.mOut;
  EXPECT_NE(result.mOut.find("Startup: 0\nMenu items:\n" + std::string(kMenuItemLine)), std::string::npos)
      << result.mOut;
  EXPECT_NE(result.mOut.find("Shutdown: 0\n"), std::string::npos) << result.mOut;
  EXPECT_EQ(ipctest::ReadObject("/VorShDGIPC_PP"), data);
  EXPECT_EQ(ipctest::ReadObject("/VorShLGIPC_PP"), lock);
  EXPECT_EQ(ipctest::ObjectInode("/VorShDGIPC_PP"), dataInode);
  EXPECT_EQ(ipctest::ObjectInode("/VorShLGIPC_PP"), lockInode);
  EXPECT_EQ(ipctest::ObjectOwner("/VorShDGIPC_PP"), 0u);
}

// Under the usual umask, every object of an export is owner-only: the directory that the plug-in's start makes and
// the mailbox of the Printer Processor that starts after it.
TEST_F(PluginLinkTest, EveryObjectOfAnExportIsOwnerOnly) {
  WriteRegistry();
  testsupport::TemporaryFolder logFolder{"plugin-bundle-jobs"};
  const std::string log = logFolder.File("jobs.log");
  const std::string hold = logFolder.File("hold");
  const mode_t was = umask(022);
  std::vector<std::string> arguments = ExportArguments();
  arguments.insert(arguments.end(), {"--hold-dialog", hold});
  const std::string report = logFolder.File("host.out");
  testsupport::ChildProcess host = StartHost(arguments, report);
  ASSERT_TRUE(testsupport::WaitUntil(
      [&] { return ppstandin_test::ReadFile(report).find("  holding ") != std::string::npos; }, milliseconds(60000)))
      << ppstandin_test::ReadFile(report);
  ASSERT_TRUE(ipctest::ObjectExists("/VorShDGIPC_PP"));
  ppstandin_test::StandinProcess processor(
      {"--config", SENDRIC_DEMO_SENDRICORS, "--package-defaults", SENDRIC_PLUGIN_DEFAULTS, "--log", log},
      mHome.GetPath());
  umask(was);
  mProcessorPid = processor.GetPid();
  ASSERT_TRUE(processor.WaitReady());
  std::fclose(std::fopen(hold.c_str(), "w"));

  const int exit = host.Wait(milliseconds(60000));
  const std::string output = ppstandin_test::ReadFile(report);
  ASSERT_EQ(exit, 0) << output;
  EXPECT_EQ(output.find("  message "), std::string::npos) << output;
  ASSERT_TRUE(ppstandin_test::WaitForRecords(log, 1));
  const std::string mailbox = ipctest::MailboxObjectName(processor.GetPid(), 0);
  std::string mailboxLock = mailbox;
  mailboxLock.replace(0, 7, "/VorShL");
  for (const std::string& object : {std::string("/VorShDGIPC_PP"), std::string("/VorShLGIPC_PP"), mailbox, mailboxLock})
    EXPECT_EQ(ipctest::ObjectMode(object), 0600u) << object << ": mode " << std::oct << ipctest::ObjectMode(object);
  EXPECT_EQ(processor.Stop(), 0);
  RemoveWrittenPDF(WrittenPDF(output));
}

// With a Sendricor to install, the first save of a damaged preferences file comes at start-up, and so does the
// notice that names the kept file: the host's played user answers it there as in the command, and the export goes
// on.
TEST_F(PluginExportTest, TheNoticeOfAKeptPreferencesFileAtStartUpIsAnsweredAndTheExportGoesOn) {
  const std::string file = mHome.GetPath() + kPrefsFolder + "/SendricPlugins.pref";
  const std::string damaged = WriteDamagedPreferences(mHome.GetPath());
  std::vector<std::string> arguments = ExportArguments();
  arguments.push_back("--qt-app");
  const CommandResult result = RunHost(arguments);
  ASSERT_EQ(result.mExit, 0) << result.mOut << result.mErr;
  const size_t notice = result.mOut.find("  message \"\": The preferences file " + file + " could not be read whole");
  EXPECT_LT(notice, result.mOut.find("Startup: 0\n")) << result.mOut;
  EXPECT_EQ(ppstandin_test::ReadFile(file + ".unread"), damaged);
  RemoveWrittenPDF(WrittenPDF(result.mOut));
}

// Pages the document does not have: the host's save refuses them ('PARM'), and the message in the user's language
// keeps its reason, the framework's text, which exists in English alone.
struct ReasonRow {
  const char* name;
  const char* language;
  const char* message;
};

class PluginExportReasonTest : public PluginExportTest, public ::testing::WithParamInterface<ReasonRow> {};

TEST_P(PluginExportReasonTest, AFailedSaveKeepsItsReasonInTheUsersLanguage) {
  const CommandResult result = Export("5-9", {{"LANGUAGE", GetParam().language}});
  EXPECT_EQ(result.mExit, 0) << result.mOut << result.mErr;
  EXPECT_NE(result.mOut.find(std::string("  message ") + GetParam().message + "\n"), std::string::npos) << result.mOut;
  EXPECT_NE(result.mOut.find("Left acquired or allocated: nothing\n"), std::string::npos) << result.mOut;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PluginExportReasonTest,
    ::testing::Values(
        ReasonRow{"English", "en_US", "\"Export to Sendricor error\": Plug-in Error: Invalid value passed a parameter"},
        ReasonRow{"German", "de_DE",
                  "\"Fehler beim Export an Sendricor\": Plug-in-Fehler: Invalid value passed a parameter"},
        ReasonRow{"French", "fr_FR",
                  "\"Erreur d'exportation vers Sendricor\": Erreur du module externe : Invalid value passed a "
                  "parameter"}),
    testsupport::RowName());

// The plug-in's preferences file damaged by a blank line inside its first block, so that the sections after it
// (a leftover preset listed for the purge among them) are not read: the save at shutdown (the command's ruler
// unit changed the store) keeps the old file beside the new one, byte for byte, tells the user so while the
// plug-in's windows can still be shown, and the host ends as always.
TEST_F(PluginBundleTest, ADamagedPreferencesFileIsKeptBesideTheNewOne) {
  const std::string folder = mHome.GetPath() + kPrefsFolder;
  const std::string file = folder + "/SendricPlugins.pref";
  const std::string damaged = WriteDamagedPreferences(mHome.GetPath());
  ASSERT_EQ(ModeOf(file), 0600u);
  const CommandResult result = RunHost(ExportArguments());
  EXPECT_EQ(result.mExit, 0) << result.mOut << result.mErr;
  const size_t notice = result.mOut.find("  message \"\": The preferences file " + file + " could not be read whole");
  ASSERT_NE(notice, std::string::npos) << result.mOut;
  EXPECT_GT(notice, result.mOut.find("Startup: 0\n")) << result.mOut;
  EXPECT_LT(notice, result.mOut.find("Shutdown: 0\n")) << result.mOut;
  EXPECT_EQ(ppstandin_test::ReadFile(file + ".unread"), damaged);
  EXPECT_EQ(ModeOf(file + ".unread"), 0600u);
  EXPECT_EQ(ModeOf(file), 0600u);
  const std::string saved = ppstandin_test::ReadFile(file);
  EXPECT_EQ(saved.substr(0, 2), "\xFF\xFE");
  EXPECT_NE(saved.find(Wide("\"UnitV3\"")), std::string::npos) << "the session's change is saved";
  std::vector<std::string> files = FilesStartingWith(folder, "SendricPlugins.pref");
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"SendricPlugins.pref", "SendricPlugins.pref.unread"}));
}

// Waits until the host writing inReport holds its export dialog.
bool WaitForHolding(const std::string& inReport) {
  return testsupport::WaitUntil(
      [&] { return ppstandin_test::ReadFile(inReport).find("  holding ") != std::string::npos; }, milliseconds(60000));
}

std::string SettingsFolderIn(const std::string& inHome) {
  return inHome + "/Library/Application Support/Adobe/Adobe PDF/Settings";
}

// Two hosts of one user at once: the first holds its export dialog (its extraction and its preset copy listed)
// while the second starts, exports and ends; what the first listed is not the second's to purge, so the first
// then exports all the same.
TEST_F(PluginExportTest, AHostThatStartsAndEndsBesideAnotherLeavesTheOthersFilesAlone) {
  const std::string report = mLogFolder.File("first.out");
  const std::string go = mLogFolder.File("go");
  std::vector<std::string> arguments = ExportArguments();
  arguments.insert(arguments.end(), {"--hold-dialog", go});
  testsupport::ChildProcess first = StartHost(arguments, report);
  ASSERT_TRUE(WaitForHolding(report)) << ppstandin_test::ReadFile(report);
  const std::vector<std::string> copies = FilesStartingWith(SettingsFolderIn(mHome.GetPath()), "Vorlund_Sendricor_PDF");
  ASSERT_EQ(copies.size(), 1u) << "the first host's preset copy";

  const CommandResult second = Export("2");
  ASSERT_EQ(second.mExit, 0) << second.mOut << second.mErr;
  EXPECT_EQ(second.mOut.find("  message "), std::string::npos) << second.mOut;
  EXPECT_EQ(FilesStartingWith(SettingsFolderIn(mHome.GetPath()), "Vorlund_Sendricor_PDF"), copies)
      << "the second host took its own copy away, and only that";

  std::fclose(std::fopen(go.c_str(), "w"));
  ASSERT_EQ(first.Wait(), 0) << ppstandin_test::ReadFile(report);
  const std::string output = ppstandin_test::ReadFile(report);
  EXPECT_NE(output.find("  answered \"Export to Sendricor\" with OK\n"), std::string::npos) << output;
  EXPECT_EQ(output.find("  message "), std::string::npos) << output;
  const std::string pdf = WrittenPDF(output);
  ASSERT_FALSE(pdf.empty()) << output;
  ASSERT_TRUE(ppstandin_test::WaitForRecords(mLog, 2));
  EXPECT_EQ(JobFields(1).at("JobPath"), pdf);
  EXPECT_EQ(Prefs().find(Wide("FilePathName_")), std::string::npos) << "still listed";
  RemoveWrittenPDF(pdf);
  RemoveWrittenPDF(WrittenPDF(second.mOut));
}

// The plug-in's preferences file under inHome as the plug-in writes it, holding only the section
// "SmartFileList" with inEntries (key and value).
void WriteSmartFileList(const std::string& inHome, const std::vector<std::pair<std::string, std::string>>& inEntries) {
  std::string text = "#BEGINPREFS\r\r\"SmartFileList\"\r#BEGINDICT\r";
  for (const auto& [key, value] : inEntries)
    text += "\"" + key + "\" \"" + value + "\"\r";
  text += "#ENDDICT\r\r#ENDPREFS\r";
  const std::string folder = inHome + kPrefsFolder;
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/SendricPlugins.pref", std::ios::binary) << "\xFF\xFE" + Wide(text);
  chmod((folder + "/SendricPlugins.pref").c_str(), 0600);
}

// A folder in /tmp as the plug-in's extractions are (its preset in PrinterFiles), made by the test.
std::string MakeExtractionLikeFolder(const std::string& inPresetName) {
  char folder[] = "/tmp/XXXXXX";
  if (mkdtemp(folder) == nullptr)
    return std::string();
  std::filesystem::create_directories(std::string(folder) + "/PrinterFiles");
  std::ofstream(std::string(folder) + "/PrinterFiles/" + inPresetName) << "<< >> setdistillerparams";
  return folder;
}

// The record of an owner that ended, naming the item at inPath as it is now, as the plug-in writes the owner of
// what it lists: a forged entry that nothing but the item itself tells from the plug-in's own.
std::string EndedOwnerOf(const std::string& inPath) {
  struct statx info {};
  if (statx(AT_FDCWD, inPath.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
    return std::string();
  const i64 birth = (info.stx_mask & STATX_BTIME) != 0
                        ? static_cast<i64>(info.stx_btime.tv_sec) * 1000000000 + info.stx_btime.tv_nsec
                        : 0;
  return std::to_string(testsupport::MakeDeadPid()) + " ended-run " +
         std::to_string(makedev(info.stx_dev_major, info.stx_dev_minor)) + " " + std::to_string(info.stx_ino) + " " +
         std::to_string(birth);
}

// A folder written into "SmartFileList" by hand, shaped as the plug-in's extractions are: nothing says the
// plug-in made it, so a start leaves it and drops the entry.
TEST_F(PluginExportTest, AFolderListedByHandIsNotDeleted) {
  const std::string folder = MakeExtractionLikeFolder(mPresetName);
  ASSERT_FALSE(folder.empty());
  WriteSmartFileList(mHome.GetPath(), {{"MaxCount", "1"}, {"FilePathName_1", folder}});
  const CommandResult result = RunHost({"--document", AIHOST_SAMPLE_DOCUMENT, "--no-window"});
  EXPECT_EQ(result.mExit, 0) << result.mOut << result.mErr;
  EXPECT_TRUE(IsFile(folder + "/PrinterFiles/" + mPresetName));
  EXPECT_EQ(Prefs().find(Wide("FilePathName_")), std::string::npos) << "still listed";
  std::filesystem::remove_all(folder);
}

// Entries naming what another user owns, with owners that ended and the items' identities as they are: a folder
// of that user's PDFs below /tmp/<login>/Proof and a folder in /tmp shaped as an extraction. The host runs as
// root, who could delete them, and deletes neither.
TEST_F(PluginExportTest, WhatAnotherUserOwnsIsNotDeletedWhateverTheListSays) {
  if (!ipctest::CanActAsOtherUser())
    GTEST_SKIP() << ipctest::kNeedsRoot;
  const std::string victim = mLogFolder.GetPath() + "/victim";
  const std::string proof = victim + "/Proof/1";
  std::filesystem::create_directories(proof);
  std::ofstream(proof + "/Sample.pdf") << "%PDF-1.4";
  const std::string extraction = MakeExtractionLikeFolder(mPresetName);
  ASSERT_FALSE(extraction.empty());
  for (const std::string& item : {victim, victim + "/Proof", proof, proof + "/Sample.pdf", extraction,
                                  extraction + "/PrinterFiles", extraction + "/PrinterFiles/" + mPresetName})
    ASSERT_EQ(lchown(item.c_str(), ipctest::kOtherUser, ipctest::kOtherUser), 0) << item;
  WriteSmartFileList(mHome.GetPath(), {{"MaxCount", "2"},
                                       {"FilePathName_1", proof},
                                       {"FilePathOwner_1", EndedOwnerOf(proof)},
                                       {"FilePathName_2", extraction},
                                       {"FilePathOwner_2", EndedOwnerOf(extraction)}});
  const CommandResult result = RunHost({"--document", AIHOST_SAMPLE_DOCUMENT, "--no-window"});
  EXPECT_EQ(result.mExit, 0) << result.mOut << result.mErr;
  EXPECT_TRUE(IsFile(proof + "/Sample.pdf"));
  EXPECT_TRUE(IsFile(extraction + "/PrinterFiles/" + mPresetName));
  EXPECT_EQ(Prefs().find(Wide("FilePathName_")), std::string::npos) << "still listed";
  std::filesystem::remove_all(extraction);
}

// Under umask 0 the preset copy is the user's alone, in a settings folder that group and others cannot write;
// the host reads it all the same (the export goes through).
TEST_F(PluginExportTest, ThePresetCopyIsTheUsersAloneWhateverTheUmask) {
  const std::string report = mLogFolder.File("host.out");
  const std::string go = mLogFolder.File("go");
  std::vector<std::string> arguments = ExportArguments();
  arguments.insert(arguments.end(), {"--hold-dialog", go});
  const mode_t was = umask(0);
  testsupport::ChildProcess host = StartHost(arguments, report);
  umask(was);
  ASSERT_TRUE(WaitForHolding(report)) << ppstandin_test::ReadFile(report);
  const std::string settings = SettingsFolderIn(mHome.GetPath());
  for (const std::string& folder : {settings, settings + "/..", settings + "/../.."})
    EXPECT_EQ(ModeOf(folder) & 022, 0u) << folder << ": mode " << std::oct << ModeOf(folder);
  const std::vector<std::string> copies = FilesStartingWith(settings, "Vorlund_Sendricor_PDF");
  ASSERT_EQ(copies.size(), 1u);
  const std::string copy = settings + "/" + copies[0];
  EXPECT_EQ(ModeOf(copy) & 077, 0u) << "mode " << std::oct << ModeOf(copy);
  if (ipctest::CanActAsOtherUser()) {
    EXPECT_EQ(ipctest::RunAsOtherUser([&] { return open(copy.c_str(), O_RDONLY) < 0 ? 0 : 1; }), 0);
  }

  std::fclose(std::fopen(go.c_str(), "w"));
  ASSERT_EQ(host.Wait(), 0) << ppstandin_test::ReadFile(report);
  const std::string output = ppstandin_test::ReadFile(report);
  EXPECT_EQ(output.find("  message "), std::string::npos) << output;
  const std::string pdf = WrittenPDF(output);
  EXPECT_FALSE(pdf.empty()) << output;
  ASSERT_TRUE(ppstandin_test::WaitForRecords(mLog, 1));
  RemoveWrittenPDF(pdf);
}

// Another user watches /tmp and tries to make an entry in every folder that appears there (and again whenever
// one's mode changes), while the host exports under umask 0: no extraction folder lets it in, and the export
// goes through. The intruder reports each folder it got into on a pipe.
TEST_F(PluginExportTest, AnotherUserNeverGetsIntoAnExtractionFolder) {
  if (!ipctest::CanActAsOtherUser())
    GTEST_SKIP() << ipctest::kNeedsRoot;
  const passwd* account = getpwuid(geteuid());
  const std::string login = account != nullptr ? account->pw_name : std::string();
  int got[2];
  int ready[2];
  ASSERT_EQ(pipe(got), 0);
  ASSERT_EQ(pipe(ready), 0);
  testsupport::ChildProcess intruder([&] {
    if (!ipctest::BecomeOtherUser())
      return 126;
    const int watch = inotify_init1(0);
    if (watch < 0 || inotify_add_watch(watch, kTemporaryFolder, IN_CREATE | IN_ATTRIB | IN_MOVED_TO) < 0)
      return 1;
    char byte = 1;
    if (write(ready[1], &byte, 1) != 1)
      return 1;
    alignas(inotify_event) char events[4096];
    for (;;) {
      const ssize_t length = read(watch, events, sizeof(events));
      if (length <= 0)
        return 1;
      for (ssize_t at = 0; at < length;) {
        const inotify_event* event = reinterpret_cast<const inotify_event*>(events + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if ((event->mask & IN_ISDIR) == 0 || event->len == 0 || login == event->name)
          continue;
        const std::string folder = std::string(kTemporaryFolder) + "/" + event->name;
        if (mkdir((folder + "/PrinterFiles").c_str(), 0777) == 0 ||
            close(open((folder + "/intruder").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666)) == 0) {
          const std::string line = folder + "\n";
          if (write(got[1], line.data(), line.size()) < 0)
            return 1;
        }
      }
    }
  });
  close(got[1]);
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);

  const mode_t was = umask(0);
  const CommandResult result = Export("1");
  umask(was);
  intruder.Signal(SIGKILL);
  intruder.Wait();
  std::string entered;
  char buffer[512];
  for (ssize_t length; (length = read(got[0], buffer, sizeof(buffer))) > 0;)
    entered.append(buffer, static_cast<size_t>(length));
  close(got[0]);
  close(ready[0]);
  EXPECT_EQ(entered, "") << "the folders the other user got into";
  ASSERT_EQ(result.mExit, 0) << result.mOut << result.mErr;
  EXPECT_EQ(result.mOut.find("  message "), std::string::npos) << result.mOut;
  const std::string pdf = WrittenPDF(result.mOut);
  EXPECT_FALSE(pdf.empty()) << result.mOut;
  ASSERT_TRUE(ppstandin_test::WaitForRecords(mLog, 1));
  RemoveWrittenPDF(pdf);
}

// The export extracts the Sendricor's package once, for the dialog's request: the check at OK reads it in memory
// and the preset table finds its copy current. Counted: the folders made in /tmp during the run (the user's own
// folder of the PDFs and the host program's own folder aside).
TEST_F(PluginExportTest, AnExportExtractsThePackageOnce) {
  const passwd* account = getpwuid(geteuid());
  ASSERT_NE(account, nullptr);
  const std::string login = account->pw_name;
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, kTemporaryFolder, IN_CREATE), 0);
  const CommandResult result = Export("1");
  std::vector<std::string> made;
  alignas(inotify_event) char events[8192];
  for (ssize_t length; (length = read(watch, events, sizeof(events))) > 0;) {
    for (ssize_t at = 0; at < length;) {
      const inotify_event* event = reinterpret_cast<const inotify_event*>(events + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if ((event->mask & IN_ISDIR) != 0 && event->len > 0 && login != event->name &&
          std::string(event->name).rfind("aihost-", 0) != 0)
        made.push_back(event->name);
    }
  }
  close(watch);
  ASSERT_EQ(result.mExit, 0) << result.mOut << result.mErr;
  EXPECT_EQ(result.mOut.find("  message "), std::string::npos) << result.mOut;
  EXPECT_EQ(made.size(), 1u) << ::testing::PrintToString(made);
  ASSERT_TRUE(ppstandin_test::WaitForRecords(mLog, 1));
  RemoveWrittenPDF(WrittenPDF(result.mOut));
}

// The package of the demonstration Sendricor that the Printer Processor wrote under inHome; empty when there is
// none.
std::string PackageIn(const std::string& inHome) {
  const std::string cache = inHome + "/Library/Application Support/Vorlund/Sendricor/Cache";
  std::error_code error;
  for (const auto& item : std::filesystem::recursive_directory_iterator(cache, error)) {
    if (item.path().filename() == "Proof.zip")
      return item.path().string();
  }
  return std::string();
}

// In a mount namespace of the calling process's own, /tmp becomes a small memory file system filled to its last
// byte, with inKeep (a folder below /tmp) mounted back where it was. Root needs only the mount namespace; another
// user takes a user namespace that maps it to itself. False when the system refuses any step.
bool WithAFullTemporaryFolder(const std::string& inKeep) {
  const uid_t user = geteuid();
  const gid_t group = getegid();
  if (unshare(user == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0)
    return false;
  if (user != 0) {
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << user << " " << user << " 1";
    std::ofstream("/proc/self/gid_map") << group << " " << group << " 1";
  }
  const int keep = open(inKeep.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (keep < 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", kTemporaryFolder, "tmpfs", 0, "size=256k,mode=1777") != 0)
    return false;
  std::error_code error;
  std::filesystem::create_directories(inKeep, error);
  if (mount(("/proc/self/fd/" + std::to_string(keep)).c_str(), inKeep.c_str(), nullptr, MS_BIND, nullptr) != 0)
    return false;
  close(keep);
  const int filler = open((std::string(kTemporaryFolder) + "/filler").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  const std::string block(4096, 'f');
  while (filler >= 0 && write(filler, block.data(), block.size()) > 0) {
  }
  return filler >= 0 && errno == ENOSPC && close(filler) == 0;
}

// What keeps the Sendricor's preset from the export, and the message that must say so, in the user's language.
enum class PackageProblem { kMissing, kWrongPassword, kFullTemporaryFolder };

struct PackageProblemRow {
  const char* name;
  PackageProblem mProblem;
  const char* mLanguage;
  const char* mMessage;  // the start of the message's text ("%p": the package's path)
  const char* mEnd;      // how the message's line ends ("" when the start says it all)
};

const PackageProblemRow kPackageProblemRows[] = {
    {"Missing", PackageProblem::kMissing, "en_US", "The package of the Sendricor Proof is missing: %p", ""},
    {"MissingInGerman", PackageProblem::kMissing, "de_DE", "Das Paket des Sendricors Proof fehlt: %p", ""},
    {"MissingInJapanese", PackageProblem::kMissing, "ja_JP",
     "Sendricor Proof \xE3\x81\xAE\xE3\x83\x91\xE3\x83\x83\xE3\x82\xB1\xE3\x83\xBC\xE3\x82\xB8\xE3"
     "\x81\x8C\xE3\x81\x82\xE3\x82\x8A\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93\xEF\xBC\x9A%p",
     ""},
    {"WrongPassword", PackageProblem::kWrongPassword, "en_US",
     "The package of the Sendricor Proof cannot be decrypted with the password of the setting "
     "Packages/PackageProtection: %p",
     ""},
    {"FullTemporaryFolder", PackageProblem::kFullTemporaryFolder, "en_US",
     "The PDF setting of the Sendricor Proof could not be written to /tmp/", ": No space left on device"},
};

void PrintTo(const PackageProblemRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

class PluginPackageProblemTest : public PluginExportTest, public ::testing::WithParamInterface<PackageProblemRow> {
protected:
  // The wrong password's Printer Processor protects its packages with a password the plug-in does not have.
  std::vector<std::string> ProcessorOptions() const override {
    if (GetParam().mProblem != PackageProblem::kWrongPassword)
      return {};
    const std::string defaults = mLogFolder.File("OtherDefaults.prefs");
    ppstandin_test::WritePackageDefaults(defaults, ppstandin_test::ProtectedForm("not the plug-in's password"));
    return {"--package-defaults", defaults};
  }
};

// Each problem has its own message, naming the Sendricor and where the problem is; the export writes nothing.
TEST_P(PluginPackageProblemTest, IsToldWithItsOwnMessage) {
  const PackageProblemRow& row = GetParam();
  const std::string package = PackageIn(mHome.GetPath());
  ASSERT_FALSE(package.empty());
  std::string message = row.mMessage;
  if (message.find("%p") != std::string::npos)
    message.replace(message.find("%p"), 2, package);
  CommandResult result;
  if (row.mProblem == PackageProblem::kFullTemporaryFolder) {
    const std::string report = mLogFolder.File("host.out");
    const std::string home = mHome.GetPath();
    std::vector<std::string> arguments = ExportArguments();
    testsupport::ChildProcess host = StartHostAfter(arguments, report, [&] {
      setenv("LANGUAGE", row.mLanguage, 1);
      return WithAFullTemporaryFolder(home);
    });
    result.mExit = host.Wait();
    result.mOut = ppstandin_test::ReadFile(report);
    if (result.mExit == 125) {
      GTEST_SKIP() << "the system does not let this user mount a small /tmp of its own (mount or user namespace)";
    }
  } else {
    if (row.mProblem == PackageProblem::kMissing) {
      ASSERT_EQ(std::remove(package.c_str()), 0);
    }
    result = Export("1", {{"LANGUAGE", row.mLanguage}});
  }
  EXPECT_EQ(result.mExit, 0) << result.mOut << result.mErr;
  const size_t at = result.mOut.find("\": " + message);
  ASSERT_NE(at, std::string::npos) << message << "\n" << result.mOut;
  const std::string line = result.mOut.substr(at, result.mOut.find('\n', at) - at);
  const std::string end = row.mEnd;
  EXPECT_EQ(line.substr(line.size() - std::min(line.size(), end.size())), end) << line;
  EXPECT_EQ(WrittenPDF(result.mOut), "") << result.mOut;
}

INSTANTIATE_TEST_SUITE_P(Rows, PluginPackageProblemTest, ::testing::ValuesIn(kPackageProblemRows),
                         testsupport::RowName());

}  // namespace
