// The plug-in deliverable in real processes: the built bundle Sendric_RU2021.aip, loaded by the stand-in host
// program from start-up to shutdown, with the stand-in Printer Processor running for the export; what the
// package extractions leave in /tmp after exports that succeed, fail or are cancelled, after a stop, and after a
// host killed in the middle of an export; two hosts of one user at once, entries of the purge list that the
// plug-in did not make, the rights of the preset copy, another user at the extraction folders, and the message of
// each reason a package gives no preset; and the link under faults: a full mailbox, a lock that is never
// released, a directory of another user, the objects' modes.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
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
#include <iterator>
#include <map>
#include <memory>
#include <random>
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
    inEnvironment.emplace_back("HOME", mHomePath);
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
                       {"HOME=" + mHomePath, "TMPDIR=" + mHome.GetPath(), "QT_QPA_PLATFORM=offscreen"});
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
  // The HOME of the programs: the folder above, or one inside it that a test names.
  std::string mHomePath = mHome.GetPath();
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
    mProcessor = std::make_unique<ppstandin_test::StandinProcess>(arguments, mHomePath);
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
  std::string Prefs() const { return ppstandin_test::ReadFile(mHomePath + kPrefsFolder + "/SendricPlugins.pref"); }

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

// Pages the document does not have: the host's save refuses them ('PARM'), and the message says so in the user's
// language, with the first such page and how many pages the document has.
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
        ReasonRow{"English", "en_US",
                  "\"Export to Sendricor error\": The page range asks for page 5, which the document does not have. "
                  "Pages in the document: 3."},
        ReasonRow{"German", "de_DE",
                  "\"Fehler beim Export an Sendricor\": Der Seitenbereich verlangt Seite 5, die das Dokument nicht "
                  "hat. Seiten im Dokument: 3."},
        ReasonRow{"French", "fr_FR",
                  "\"Erreur d'exportation vers Sendricor\": La plage de pages demande la page 5, que le document n'a "
                  "pas. Pages du document : 3."},
        ReasonRow{
            "Japanese", "ja_JP",
            "\"Sendricor への書き出しエラー\": ページ範囲に、ドキュメントにないページ 5 が含まれています。ドキュメント"
            "のページ数：3"}),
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

// The sample document under the file name inName in inFolder, its drawings where the sample's are.
std::string SampleDocumentAs(const std::string& inFolder, const std::string& inName) {
  const std::string samples = std::filesystem::path(AIHOST_SAMPLE_DOCUMENT).parent_path();
  std::string text = ppstandin_test::ReadFile(AIHOST_SAMPLE_DOCUMENT);
  for (size_t at = text.find("drawing=\""); at != std::string::npos; at = text.find("drawing=\"", at + 1))
    text.insert(at + 9, samples + "/");
  const std::string path = inFolder + "/" + inName;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Documents whose names the PDF's name and the job's text cannot take as they are: the PDF is written under a
// name that the folder takes and the job carries, and the job names that very file.
struct PDFNameRow {
  const char* name;
  std::string mDocument;  // the document's file name
  std::string mPDF;       // the PDF's name in the Sendricor's folder
};

const PDFNameRow kPDFNameRows[] = {
    // The longest name a folder takes, and its PDF's as long: the host's temporary file beside it is no longer.
    {"LongestPDFName", std::string(249, 'n') + ".aidoc", std::string(249, 'n') + ".pdf"},
    // Without an extension, ".pdf" would make the name longer than any folder takes: it is cut to fit.
    {"LongestNameWithoutExtension", std::string(255, 'n'), std::string(251, 'n') + ".pdf"},
    // The job's text gives a line end back as another character: the name has none.
    {"LineEnd", "new\nline.aidoc", "new_line.pdf"},
    // The host opens a file by the bytes of its name; what is not UTF-8 shows as U+FFFD.
    {"NotUTF8", "caf\xE9.aidoc", "caf\xEF\xBF\xBD.pdf"},
};

void PrintTo(const PDFNameRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

class PluginExportNames : public PluginExportTest, public ::testing::WithParamInterface<PDFNameRow> {};

TEST_P(PluginExportNames, ThePDFHasANameTheFolderTakesAndTheJobNamesIt) {
  const std::string document = SampleDocumentAs(mLogFolder.GetPath(), GetParam().mDocument);
  std::vector<std::string> arguments = ExportArguments();
  arguments[1] = document;
  const CommandResult result = RunHost(arguments);
  ASSERT_EQ(result.mExit, 0) << result.mOut << result.mErr;
  EXPECT_EQ(result.mOut.find("  message "), std::string::npos) << result.mOut;
  const std::string pdf = WrittenPDF(result.mOut);
  ASSERT_FALSE(pdf.empty()) << result.mOut;
  EXPECT_EQ(pdf.substr(pdf.rfind('/') + 1), GetParam().mPDF);
  EXPECT_TRUE(IsFile(pdf)) << pdf;
  ASSERT_TRUE(ppstandin_test::WaitForRecords(mLog, 1));
  EXPECT_EQ(JobFields(0).at("JobPath"), pdf) << "the job names the file on disk, byte for byte";
  RemoveWrittenPDF(pdf);
}

INSTANTIATE_TEST_SUITE_P(Rows, PluginExportNames, ::testing::ValuesIn(kPDFNameRows), testsupport::RowName());

// A page range longer than a line edit takes by default (32,767 characters): the range exported is the range
// typed, all 40,001 characters of it, which name the document's three pages (cut, it would name the first alone).
TEST_F(PluginExportTest, ARangeOfFortyThousandCharactersIsExportedWhole) {
  std::string range = "1-1,";
  for (int page = 0; page < 19997; ++page)
    range += "1,";
  range += "1-3";
  ASSERT_EQ(range.size(), 40001u);
  const std::string record = mLogFolder.File("host.json");
  std::vector<std::string> arguments = ExportArguments();
  arguments.insert(arguments.end(), {"--pages", range, "--record", record});
  const CommandResult result = RunHost(arguments);
  ASSERT_EQ(result.mExit, 0) << result.mErr;
  const std::string pdf = WrittenPDF(result.mOut);
  ASSERT_FALSE(pdf.empty()) << result.mOut.substr(0, 2000);
  EXPECT_EQ(aihost::testing::PdfInfoBoxes(pdf).size(), 3u);
  EXPECT_NE(ppstandin_test::ReadFile(record).find("\"range\": \"" + range + "\""), std::string::npos)
      << "the save had the whole range";
  ASSERT_TRUE(ppstandin_test::WaitForRecords(mLog, 1));
  RemoveWrittenPDF(pdf);
}

// The PDF's folder and the PDF are the user's alone, under the usual umask and under one that takes nothing away:
// /tmp/<login>, the Sendricor's folder in it, the new folder of a second export (its name unforeseeable) and both
// PDFs.
class PluginExportModes : public PluginExportTest, public ::testing::WithParamInterface<mode_t> {};

TEST_P(PluginExportModes, ThePDFAndItsFoldersAreTheUsersAlone) {
  const mode_t was = umask(GetParam());
  const CommandResult first = Export("1");
  const CommandResult second = Export("2");
  umask(was);
  ASSERT_EQ(first.mExit, 0) << first.mOut << first.mErr;
  ASSERT_EQ(second.mExit, 0) << second.mOut << second.mErr;
  const std::string pdfs[] = {WrittenPDF(first.mOut), WrittenPDF(second.mOut)};
  // The first export takes the Sendricor's folder itself unless another export of the suite holds its name there.
  const std::string sendricorFolder = pdfs[0].substr(0, pdfs[0].find("/Proof/") + 6);
  const std::string userFolder = sendricorFolder.substr(0, sendricorFolder.rfind('/'));
  const std::string uniqueFolder = pdfs[1].substr(0, pdfs[1].rfind('/'));
  ASSERT_EQ(uniqueFolder.substr(0, uniqueFolder.rfind('/')), sendricorFolder) << pdfs[1];
  for (const std::string& folder : {userFolder, sendricorFolder, uniqueFolder})
    EXPECT_EQ(ModeOf(folder), 0700u) << folder << ": mode " << std::oct << ModeOf(folder);
  for (const std::string& pdf : pdfs)
    EXPECT_EQ(ModeOf(pdf), 0600u) << pdf << ": mode " << std::oct << ModeOf(pdf);
  EXPECT_NE(uniqueFolder.substr(uniqueFolder.rfind('/') + 1).find_first_not_of("0123456789"), std::string::npos)
      << "a name of digits alone is a counter's, which another user can foresee";
  ASSERT_TRUE(ppstandin_test::WaitForRecords(mLog, 2));
  for (const std::string& pdf : pdfs)
    RemoveWrittenPDF(pdf);
}

INSTANTIATE_TEST_SUITE_P(Umasks, PluginExportModes, ::testing::Values(mode_t{022}, mode_t{0}),
                         [](const ::testing::TestParamInfo<mode_t>& inInfo) {
                           return inInfo.param == 0 ? std::string("Umask000") : std::string("Umask022");
                         });

// A HOME with a line end: the registry names the Sendricor's package under it in a text that gives the line end
// back as another character, so the export is refused before anything is saved, with the path and the reason;
// nothing is written and no job is sent.
class PluginExportLineEndHome : public PluginExportTest {
protected:
  PluginExportLineEndHome() {
    mHomePath = mHome.GetPath() + "/line\nend";
    std::filesystem::create_directory(mHomePath);
  }
};

TEST_F(PluginExportLineEndHome, IsRefusedWithItsReasonBeforeTheSave) {
  const CommandResult result = Export("");
  ASSERT_EQ(result.mExit, 0) << result.mOut << result.mErr;
  // The message names the path on one line, the line end shown as "\n".
  const std::string message = "  message \"Export to Sendricor error\": The path " + mHome.GetPath() +
                              "/line\\nend/Library/Application Support/Vorlund/Sendricor/Cache holds a line end, "
                              "which the job for the Printer Processor cannot carry unchanged.";
  EXPECT_NE(result.mOut.find(message), std::string::npos) << result.mOut;
  EXPECT_EQ(result.mOut.find("  played "), std::string::npos) << "nothing was saved";
  ASSERT_EQ(mProcessor->Stop(), 0);
  mProcessor.reset();
  EXPECT_TRUE(ppstandin_test::ReadLog(mLog).empty()) << "no job was sent";
}

// A user of the test's own, made with useradd and removed with userdel (root only).
class ThrowawayUser {
public:
  // A name no other run takes at the same time (pids repeat across pid namespaces).
  ThrowawayUser() : mName("sxe" + std::to_string(std::random_device()() % 100000000)) {
    const CommandResult made = RunCommand(
        {"/usr/sbin/useradd", "--system", "--no-create-home", "--user-group", "--shell", "/usr/sbin/nologin", mName});
    if (made.mExit != 0) {
      mFailure = "useradd: " + made.mErr;
      return;
    }
    const passwd* entry = getpwnam(mName.c_str());
    if (entry == nullptr) {
      mFailure = "the new user " + mName + " is not in the password database";
      return;
    }
    mUid = entry->pw_uid;
    mGid = entry->pw_gid;
  }
  ~ThrowawayUser() {
    if (mFailure.empty())
      RunCommand({"/usr/sbin/userdel", mName});
  }
  ThrowawayUser(const ThrowawayUser&) = delete;
  ThrowawayUser& operator=(const ThrowawayUser&) = delete;

  // Empty when the user was made.
  const std::string& Failure() const { return mFailure; }
  const std::string& Name() const { return mName; }
  uid_t Uid() const { return mUid; }
  gid_t Gid() const { return mGid; }
  // Makes the calling process this user (real, effective and saved ids, no supplementary groups).
  bool Become() const {
    return setgroups(0, nullptr) == 0 && setresgid(mGid, mGid, mGid) == 0 && setresuid(mUid, mUid, mUid) == 0;
  }

private:
  std::string mName;
  std::string mFailure;
  uid_t mUid = 0;
  gid_t mGid = 0;
};

// What stands at /tmp/<login> before a user's export, planted by another user (root here) or by the user.
struct PlantedRow {
  const char* name;
  const char* mLanguage;
  bool mLink;         // a link to a folder of the user's, else a folder (or a file, with mFile)
  bool mFile;         // a file of the user's
  bool mUsersOwn;     // the user's own item, else root's
  const char* mText;  // the message, %1 the path
};

const PlantedRow kPlantedRows[] = {
    {"FolderOfAnotherUser", "en_US", false, false, false,
     "The folder %1 belongs to another user (root), so the PDF cannot be saved in it. That user or an administrator "
     "can remove it."},
    {"LinkOfAnotherUser", "de_DE", true, false, false,
     "Der Ordner %1 gehört einem anderen Benutzer (root), daher kann das PDF nicht darin gespeichert werden. Dieser "
     "Benutzer oder ein Administrator kann ihn entfernen."},
    {"LinkOfTheUser", "en_US", true, false, true,
     "%1 is not a folder of this user's (it is a link or a file), so the PDF cannot be saved in it. Remove it and "
     "export again."},
    {"FileOfTheUser", "ja_JP", false, true, true,
     "%1 はこのユーザーのフォルダーではない (リンクまたはファイル) ため、PDF "
     "を保存できません。削除してから、もう一度書き出してください。"},
};

void PrintTo(const PlantedRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

// The user is one of the test's own, whose /tmp/<login> is not there until the test plants something there; the
// host runs as that user, with the registry and the demonstration Sendricor in its HOME.
class PluginExportPlantedUserFolder : public PluginLinkTest, public ::testing::WithParamInterface<PlantedRow> {};

TEST_P(PluginExportPlantedUserFolder, IsRefusedNamingTheFolderAndWhyAndNothingIsWrittenThere) {
  // Even the user's own link or file is planted for a user of the test's own: the running user's /tmp/<login>
  // serves the suite's other exports meanwhile.
  if (geteuid() != 0)
    GTEST_SKIP() << "making a user of the test's own (useradd) and acting as it needs root";
  const ThrowawayUser user;
  ASSERT_TRUE(user.Failure().empty()) << user.Failure();
  const PlantedRow& row = GetParam();
  WriteRegistry();
  const std::string elsewhere = mHome.GetPath() + "/elsewhere";
  std::filesystem::create_directory(elsewhere);
  for (const auto& item : std::filesystem::recursive_directory_iterator(mHome.GetPath()))
    ASSERT_EQ(lchown(item.path().c_str(), user.Uid(), user.Gid()), 0) << item.path();
  ASSERT_EQ(chown(mHome.GetPath().c_str(), user.Uid(), user.Gid()), 0);

  const std::string planted = "/tmp/" + user.Name();
  if (row.mLink) {
    ASSERT_EQ(symlink(elsewhere.c_str(), planted.c_str()), 0);
  } else if (row.mFile) {
    std::ofstream(planted) << "a file";
  } else {
    ASSERT_EQ(mkdir(planted.c_str(), 0755), 0);
  }
  if (row.mUsersOwn) {
    ASSERT_EQ(lchown(planted.c_str(), user.Uid(), user.Gid()), 0);
  }
  struct RemovePlanted {
    std::string mPath;
    ~RemovePlanted() { std::filesystem::remove(mPath); }
  } removePlanted{planted};

  const std::string report = mReports.File("host.out");
  std::vector<std::string> arguments = ExportArguments();
  // The host's environment is this process's, in the row's language.
  const char* language = std::getenv("LANGUAGE");
  const std::string previous = language != nullptr ? language : "";
  setenv("LANGUAGE", row.mLanguage, 1);
  testsupport::ChildProcess host = StartHostAfter(arguments, report, [&user] { return user.Become(); });
  if (language != nullptr)
    setenv("LANGUAGE", previous.c_str(), 1);
  else
    unsetenv("LANGUAGE");
  const int exit = host.Wait(milliseconds(60000));
  const std::string output = ppstandin_test::ReadFile(report);
  ASSERT_EQ(exit, 0) << output;
  std::string text = row.mText;
  text.replace(text.find("%1"), 2, planted);
  EXPECT_NE(output.find("\": " + text + "\n"), std::string::npos) << output;
  EXPECT_EQ(output.find("  played "), std::string::npos) << "nothing was saved";
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere)) << "nothing went through the link";
  struct stat info {};
  ASSERT_EQ(lstat(planted.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, row.mUsersOwn ? user.Uid() : 0u) << "left as it was";
  if (!row.mLink && !row.mFile) {
    EXPECT_TRUE(std::filesystem::is_empty(planted)) << "nothing was written into the other user's folder";
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, PluginExportPlantedUserFolder, ::testing::ValuesIn(kPlantedRows),
                         testsupport::RowName());

// The preferences of the plug-in and of the Printer Processor belong to the user alone: every folder and file of
// them that one export makes (and the Printer Processor's packages of the Sendricors' presets) is owner-only under
// the usual umask and under none at all.
class PluginPreferencesModesTest : public PluginExportTest, public ::testing::WithParamInterface<mode_t> {
protected:
  void SetUp() override {
    mWas = umask(GetParam());
    PluginExportTest::SetUp();
  }
  void TearDown() override {
    PluginExportTest::TearDown();
    umask(mWas);
  }

  mode_t mWas = 0;
};

TEST_P(PluginPreferencesModesTest, EveryItemOfThePreferencesIsTheUsersAlone) {
  const CommandResult result = Export("");
  ASSERT_EQ(result.mExit, 0) << result.mOut << result.mErr;
  EXPECT_EQ(result.mOut.find("  message "), std::string::npos) << result.mOut;
  const std::string home = mHome.GetPath();
  const std::string makers = home + "/Library/Preferences/Vorlund Prefs Folder";
  const std::map<std::string, mode_t> expected{{makers, 0700},
                                               {makers + "/Sendric_RU2021_Illustrator", 0700},
                                               {makers + "/Sendric_RU2021_Illustrator/SendricPlugins.pref", 0600},
                                               {makers + "/Sendric_RU2021_Illustrator/UIGeometrySettingsQt5.ini", 0600},
                                               {makers + "/Printer Processor", 0700},
                                               {makers + "/Printer Processor/VorlundPrinterProcessor.prefs", 0600},
                                               {makers + "/Printer Processor/VorlundPrinterProcessor.prefslock", 0600},
                                               {home + "/Library/Application Support/Vorlund", 0700}};
  for (const auto& [path, mode] : expected)
    EXPECT_EQ(ModeOf(path), mode) << path << ": mode " << std::oct << ModeOf(path);
  size_t packages = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(home + "/Library/Application Support/Vorlund")) {
    const bool folder = entry.is_directory();
    packages += entry.path().extension() == ".zip" ? 1 : 0;
    EXPECT_EQ(ModeOf(entry.path()), folder ? 0700u : 0600u)
        << entry.path() << ": mode " << std::oct << ModeOf(entry.path());
  }
  EXPECT_EQ(packages, 1u);
  RemoveWrittenPDF(WrittenPDF(result.mOut));
}

INSTANTIATE_TEST_SUITE_P(Umasks, PluginPreferencesModesTest, ::testing::Values(022, 0),
                         [](const ::testing::TestParamInfo<mode_t>& inInfo) {
                           return std::string(inInfo.param == 0 ? "None" : "Usual");
                         });

// What another user may have planted in the preferences folders before the user's run (a folder of their own in
// place of the plug-in's holding a link to the user's file, a link in place of the preferences file or of the
// registry, the maker's folder or the registry's lock file of their own): the plug-in starts, its command says
// which item belongs to whom and exports nothing, the Printer Processor refuses to write its registry, and the
// user's file and the planted items stay as they were.
struct PlantedPreferencesRow {
  const char* name;
  // Plants the items under the home folder; returns the path that the refusal names.
  std::function<std::string(const std::string& inHome)> plant;
  bool reachesTheRegistry;  // the Printer Processor's registry writer meets it too
};

void PrintTo(const PlantedPreferencesRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

constexpr char kMakersFolder[] = "/Library/Preferences/Vorlund Prefs Folder";

// A folder of the other user, open to all.
std::string OtherUsersFolder(const std::string& inPath) {
  std::filesystem::create_directories(inPath);
  chmod(inPath.c_str(), 0777);
  EXPECT_EQ(chown(inPath.c_str(), ipctest::kOtherUser, ipctest::kOtherUser), 0);
  return inPath;
}

// A link of the other user at inPath to the user's file inTarget.
std::string OtherUsersLink(const std::string& inPath, const std::string& inTarget) {
  std::filesystem::create_directories(std::filesystem::path(inPath).parent_path());
  EXPECT_EQ(symlink(inTarget.c_str(), inPath.c_str()), 0);
  EXPECT_EQ(lchown(inPath.c_str(), ipctest::kOtherUser, ipctest::kOtherUser), 0);
  return inPath;
}

const PlantedPreferencesRow kPlantedPreferencesRows[] = {
    {"AFolderInPlaceOfThePlugInsHoldingALinkToTheUsersFile",
     [](const std::string& inHome) {
       const std::string folder = OtherUsersFolder(inHome + kMakersFolder + "/Sendric_RU2021_Illustrator");
       OtherUsersLink(folder + "/SendricPlugins.pref", inHome + "/.profile");
       return folder;
     },
     false},
    {"ALinkInPlaceOfThePreferencesFile",
     [](const std::string& inHome) {
       return OtherUsersLink(inHome + kPrefsFolder + "/SendricPlugins.pref", inHome + "/.profile");
     },
     false},
    {"ALinkInPlaceOfTheRegistry",
     [](const std::string& inHome) {
       return OtherUsersLink(inHome + kMakersFolder + "/Printer Processor/VorlundPrinterProcessor.prefs",
                             inHome + "/.profile");
     },
     true},
    {"TheRegistrysLockFile",
     [](const std::string& inHome) {
       const std::string lock = inHome + kMakersFolder + "/Printer Processor/VorlundPrinterProcessor.prefslock";
       std::filesystem::create_directories(std::filesystem::path(lock).parent_path());
       std::ofstream{lock};
       chmod(lock.c_str(), 0666);
       EXPECT_EQ(chown(lock.c_str(), ipctest::kOtherUser, ipctest::kOtherUser), 0);
       return lock;
     },
     true},
    {"TheMakersFolder", [](const std::string& inHome) { return OtherUsersFolder(inHome + kMakersFolder); }, true},
};

class PluginPlantedItemTest : public PluginBundleTest, public ::testing::WithParamInterface<PlantedPreferencesRow> {};

// Every item under inFolder with its owner, mode and (for files and links) contents or target.
std::map<std::string, std::string> Snapshot(const std::string& inFolder) {
  std::map<std::string, std::string> items;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(inFolder)) {
    struct stat info {};
    lstat(entry.path().c_str(), &info);
    std::string text = std::to_string(info.st_uid) + " " + std::to_string(info.st_mode);
    if (S_ISLNK(info.st_mode))
      text += " -> " + std::filesystem::read_symlink(entry.path()).string();
    else if (S_ISREG(info.st_mode))
      text += " " + ppstandin_test::ReadFile(entry.path());
    items[entry.path()] = text;
  }
  return items;
}

TEST_P(PluginPlantedItemTest, IsRefusedWithItsOwnerAndNothingOfTheUsersChanges) {
  if (!ipctest::CanActAsOtherUser())
    GTEST_SKIP() << "giving items to another user (chown) " << ipctest::kNeedsRoot;
  const std::string home = mHome.GetPath();
  std::ofstream(home + "/.profile") << "the user's own\n";
  const std::string named = GetParam().plant(home);
  // The user's own folders on the way are as the plug-in makes them (it would close them to the others).
  for (const std::string& folder :
       {home + kMakersFolder, home + kPrefsFolder, home + kMakersFolder + "/Printer Processor"}) {
    struct stat info {};
    if (lstat(folder.c_str(), &info) == 0 && info.st_uid == geteuid())
      chmod(folder.c_str(), 0700);
  }
  const std::map<std::string, std::string> before = Snapshot(home);

  const CommandResult host = RunHost(ExportArguments());
  EXPECT_EQ(host.mExit, 0) << host.mOut << host.mErr;
  EXPECT_NE(host.mOut.find("Startup: 0\n"), std::string::npos) << host.mOut;
  const std::string refusal = named + ": It belongs to the user nobody (65534), not to the user running this program";
  EXPECT_NE(host.mOut.find("  message \"Export to Sendricor error\": " + refusal), std::string::npos) << host.mOut;
  EXPECT_EQ(host.mOut.find("answered \"Export to Sendricor\""), std::string::npos) << "a dialog opened";
  if (GetParam().reachesTheRegistry) {
    const auto [exit, errors] = ppstandin_test::RunStandin(
        {"--config", SENDRIC_DEMO_SENDRICORS, "--package-defaults", SENDRIC_PLUGIN_DEFAULTS, "--registry-only"}, home);
    EXPECT_EQ(exit, 1) << errors;
    EXPECT_NE(errors.find("PrinterProcessor: error 40290: " + refusal), std::string::npos) << errors;
  }
  std::map<std::string, std::string> after = Snapshot(home);
  // What the plug-in and the Printer Processor may make of their own beside the planted item.
  for (auto item = after.begin(); item != after.end();)
    item = before.count(item->first) == 0 && item->second.rfind(std::to_string(geteuid()) + " ", 0) == 0 &&
                   item->first.find("/.profile") == std::string::npos
               ? after.erase(item)
               : std::next(item);
  EXPECT_EQ(after, before);
  EXPECT_EQ(ppstandin_test::ReadFile(home + "/.profile"), "the user's own\n");
  EXPECT_FALSE(std::filesystem::exists(home + "/.profile.unread"));
}

INSTANTIATE_TEST_SUITE_P(Rows, PluginPlantedItemTest, ::testing::ValuesIn(kPlantedPreferencesRows),
                         testsupport::RowName());

// HOME as users have it. The programs take it the same way: unset, the home folder of the password database (here
// the test's folder, mounted over this user's home folder in a mount namespace of the test's own); relative,
// refused with the reason by the host and the Printer Processor, nothing made in the working folder; read-only,
// the command names the preferences folder that cannot be written and why, and exports nothing.
class PluginHomeTest : public PluginExportTest {
protected:
  // No Printer Processor of the fixture's own: each test starts what it needs.
  void SetUp() override {
    mObjectsBefore = ipctest::LeftLinkObjects();
    mPresetName = "SendricorProof.joboptions";
  }

  // Runs inScript with /bin/sh in a child that first makes the mounts inMount makes in a mount namespace of its
  // own (as root; otherwise inMount makes none), with the environment of this process without HOME, offscreen;
  // its exit code.
  int RunWithMounts(const std::function<bool()>& inMount, const std::string& inScript) const {
    std::vector<std::string> environment{"QT_QPA_PLATFORM=offscreen"};
    for (char** variable = environ; *variable != nullptr; ++variable) {
      const std::string text = *variable;
      if (text.rfind("HOME=", 0) != 0 && text.rfind("QT_QPA_PLATFORM=", 0) != 0)
        environment.push_back(text);
    }
    std::vector<char*> envp;
    for (std::string& variable : environment)
      envp.push_back(variable.data());
    envp.push_back(nullptr);
    testsupport::ChildProcess child([&] {
      // Without root there are no mounts to make, and no namespace of its own to make them in.
      if (geteuid() == 0 &&
          (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0))
        return 125;
      if (!inMount())
        return 125;
      execle("/bin/sh", "sh", "-c", inScript.c_str(), static_cast<char*>(nullptr), envp.data());
      return 127;
    });
    return child.Wait(milliseconds(120000));
  }

  // The script that starts the Printer Processor with the demonstration Sendricor (its output in pp.out and
  // pp.err of the log folder), waits until it is ready, runs the export (host.out, host.err) and stops it.
  std::string ExportScript(const std::string& inHomeAssignment) const {
    const std::string folder = mLogFolder.GetPath();
    std::string host = std::string(AIHOST_PROGRAM);
    for (const std::string& argument : ExportArguments())
      host += " '" + argument + "'";
    host += " '" + kBundle + "'";
    return inHomeAssignment + " '" + PRINTER_PROCESSOR_PATH + "' --config '" + SENDRIC_DEMO_SENDRICORS +
           "' --package-defaults '" + SENDRIC_PLUGIN_DEFAULTS + "' --log '" + mLog + "' >'" + folder + "/pp.out' 2>'" +
           folder + "/pp.err' & p=$!\n" + "i=0; while ! grep -q '^ready' '" + folder +
           "/pp.out' && kill -0 $p && [ $i -lt 400 ]; do sleep 0.05; "
           "i=$((i+1)); done\n" +
           inHomeAssignment + " " + host + " >'" + folder + "/host.out' 2>'" + folder + "/host.err'; e=$?\n" +
           "kill $p; wait $p; exit $e\n";
  }

  std::string Output(const char* inName) const { return ppstandin_test::ReadFile(mLogFolder.File(inName)); }
};

TEST_F(PluginHomeTest, WithoutHOMEEveryProgramTakesThePasswordDatabasesHomeAndTheExportGoesThrough) {
  if (geteuid() != 0)
    GTEST_SKIP() << "a home folder of the password database that is the test's own needs a private mount (root)";
  const passwd* user = getpwuid(geteuid());
  ASSERT_NE(user, nullptr);
  const std::string databaseHome = user->pw_dir;
  const std::string home = mHome.GetPath();
  const int exit = RunWithMounts(
      [&] { return mount(home.c_str(), databaseHome.c_str(), nullptr, MS_BIND, nullptr) == 0; }, ExportScript(""));
  ASSERT_EQ(exit, 0) << Output("host.out") << Output("host.err") << Output("pp.err");
  const std::string out = Output("host.out");
  EXPECT_NE(out.find("  answered \"Export to Sendricor\" with OK\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("  message "), std::string::npos) << out;
  EXPECT_EQ(JobFields(0)["JobPath"], WrittenPDF(out)) << out;
  EXPECT_TRUE(IsFile(home + kPrefsFolder + "/SendricPlugins.pref"));
  EXPECT_TRUE(
      IsFile(home + "/Library/Preferences/Vorlund Prefs Folder/Printer Processor/VorlundPrinterProcessor.prefs"));
  RemoveWrittenPDF(WrittenPDF(out));
}

TEST_F(PluginHomeTest, ARelativeHOMEIsRefusedWithTheReasonAndNothingIsMadeWhereTheProgramRuns) {
  const std::string relative = "relative-home-" + std::to_string(getpid());
  const CommandResult host = RunCommand({AIHOST_PROGRAM, "--no-window", kBundle}, {{"HOME", relative}});
  EXPECT_NE(host.mExit, 0) << host.mOut;
  EXPECT_NE(host.mErr.find("HOME must be an absolute path; it is \"" + relative + "\""), std::string::npos)
      << host.mErr;
  const char* previous = std::getenv("HOME");
  const std::string kept = previous != nullptr ? previous : "";
  setenv("HOME", relative.c_str(), 1);
  const auto [exit, errors] = ppstandin_test::RunStandin(
      {"--config", SENDRIC_DEMO_SENDRICORS, "--package-defaults", SENDRIC_PLUGIN_DEFAULTS, "--registry-only"});
  setenv("HOME", kept.c_str(), 1);
  EXPECT_EQ(exit, 1) << errors;
  EXPECT_NE(errors.find("PrinterProcessor: error 40292: HOME must be an absolute path; it is \"" + relative + "\""),
            std::string::npos)
      << errors;
  EXPECT_FALSE(std::filesystem::exists(relative));
}

// A read-only HOME, empty or with what an earlier export left there: the command names the folder and the reason
// once, and exports nothing. (Without root, a HOME the user may not write plays it.)
class PluginReadOnlyHomeTest : public PluginHomeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PluginReadOnlyHomeTest, TheCommandNamesTheFolderAndWhy) {
  const std::string home = mHome.GetPath();
  const bool earlierRun = GetParam();
  if (earlierRun) {
    ASSERT_EQ(RunWithMounts([] { return true; }, ExportScript("HOME='" + home + "'")), 0) << Output("host.out");
    RemoveWrittenPDF(WrittenPDF(Output("host.out")));
  }
  const bool root = geteuid() == 0;
  const std::string folder = earlierRun ? home + kMakersFolder : home + "/Library";
  const std::string reason = root ? "Read-only file system" : "Permission denied";
  // Without root: every folder of HOME closed to its owner's writing.
  const auto setFolderModes = [&](mode_t inMode) {
    std::vector<std::string> folders{home};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home))
      if (entry.is_directory() && !entry.is_symlink())
        folders.push_back(entry.path());
    for (const std::string& path : folders)
      chmod(path.c_str(), inMode);
  };
  if (!root)
    setFolderModes(0500);
  const std::map<std::string, std::string> before = Snapshot(home);
  std::string script = "HOME='" + home + "' " + AIHOST_PROGRAM;
  for (const std::string& argument : ExportArguments())
    script += " '" + argument + "'";
  script += " '" + kBundle + "' >'" + mLogFolder.File("host.out") + "' 2>&1";
  const int exit = RunWithMounts(
      [&] {
        return !root || (mount(home.c_str(), home.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                         mount(nullptr, home.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0);
      },
      script);
  const std::map<std::string, std::string> after = Snapshot(home);
  if (!root)
    setFolderModes(0700);
  const std::string out = Output("host.out");
  EXPECT_EQ(exit, 0) << out;
  EXPECT_NE(out.find("Startup: 0\n"), std::string::npos) << out;
  const std::string message = "  message \"Export to Sendricor error\": " + folder + ": ";
  const size_t at = out.find(message);
  ASSERT_NE(at, std::string::npos) << out;
  EXPECT_NE(out.substr(at, out.find('\n', at) - at).find(reason), std::string::npos) << out;
  EXPECT_EQ(out.find("  message ", at + 1), std::string::npos) << "more than one message: " << out;
  EXPECT_EQ(out.find("answered \"Export to Sendricor\""), std::string::npos) << "a dialog opened: " << out;
  EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(Homes, PluginReadOnlyHomeTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& inInfo) {
                           return std::string(inInfo.param ? "AfterAnEarlierRun" : "Empty");
                         });

// A switch file that another user can have written, in the folder every local user may write: the plug-in's start
// ignores it with one line that says why, and the export goes through as without it.
TEST_F(PluginExportTest, ASwitchFileThatOthersMayWriteIsIgnoredWithOneLine) {
  const std::string folder = "/tmp/VorlundDebug";
  const bool made = mkdir(folder.c_str(), 0777) == 0;
  const std::string file = folder + "/Sendric_RU2021.tpr";
  {
    std::ofstream out(file, std::ios::binary);
    out << "#BEGINPREFS\r\"Defaults\"\r#BEGINDICT\r\"Log\" \"1\"\r#ENDDICT\r#ENDPREFS\r";
  }
  ASSERT_EQ(truncate(file.c_str(), off_t(1) << 30), 0);
  chmod(file.c_str(), 0666);
  const CommandResult result = Export("");
  std::remove(file.c_str());
  if (made)
    rmdir(folder.c_str());
  ASSERT_EQ(result.mExit, 0) << result.mOut << result.mErr;
  EXPECT_EQ(result.mOut.find("  message "), std::string::npos) << result.mOut;
  const std::string line = "The switch file is ignored: " + file +
                           ": Users other than its owner may write it (its permissions are rw-rw-rw-), so it is left "
                           "as it is and not used\n";
  EXPECT_NE(result.mErr.find(line), std::string::npos) << result.mErr;
  EXPECT_EQ(result.mErr.find(line), result.mErr.rfind(line)) << result.mErr;
  RemoveWrittenPDF(WrittenPDF(result.mOut));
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
