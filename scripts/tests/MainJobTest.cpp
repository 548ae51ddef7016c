// The README's main job, scripts/run.sh, run as a user runs it, on the binaries of this build: every road ends in
// time with its own exit code and, as its last line, the line saying why; it leaves no process and nothing in
// /dev/shm, and two runs at once each report their own PDF and job. Also the help and the refused command lines
// of the README's two commands.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "TestFiles.h"
#include "pplink/testing/SharedObjects.h"
#include "testing/ChildProcess.h"
#include "testing/RowName.h"
#include "testing/TemporaryFolder.h"
#include "testing/WaitUntil.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr seconds kRunLimit{30};
const std::string kJobsRoot = std::string(SENDRIC_BUILD_DIR) + "/main-job";

std::string ReadFile(const std::string& inPath) {
  std::ifstream file(inPath, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// What follows inMark on its line in inText; empty when the mark is not there.
std::string After(const std::string& inText, const std::string& inMark) {
  const size_t at = inText.find(inMark);
  if (at == std::string::npos)
    return std::string();
  const size_t start = at + inMark.size();
  return inText.substr(start, inText.find('\n', start) - start);
}

std::string LastLine(const std::string& inText) {
  const size_t end = inText.find_last_not_of('\n');
  if (end == std::string::npos)
    return std::string();
  const size_t start = inText.rfind('\n', end);
  return inText.substr(start == std::string::npos ? 0 : start + 1,
                       end + 1 - (start == std::string::npos ? 0 : start + 1));
}

std::set<std::string> Names(const std::string& inFolder, const std::function<bool(const std::string&)>& inWanted) {
  std::set<std::string> names;
  if (DIR* folder = opendir(inFolder.c_str())) {
    while (const dirent* entry = readdir(folder)) {
      const std::string name = entry->d_name;
      if (name != "." && name != ".." && inWanted(name))
        names.insert(name);
    }
    closedir(folder);
  }
  return names;
}

std::string Login() {
  const passwd* user = getpwuid(getuid());
  return user != nullptr ? user->pw_name : "";
}

// The folder the PDFs go to: /tmp/<login>/<the demonstration Sendricor's name>.
std::string OutputFolder(const std::string& inLogin = Login()) { return "/tmp/" + inLogin + "/Proof"; }

// The empty sub-folders of the output folder.
std::set<std::string> EmptyOutputFolders() {
  const std::string folder = OutputFolder();
  return Names(folder, [&](const std::string& inName) {
    std::error_code error;
    return std::filesystem::is_directory(folder + "/" + inName, error) &&
           std::filesystem::is_empty(folder + "/" + inName, error);
  });
}

// The fields of the job whose JobPath is inPdf in the job log of the run folder inRun.
std::vector<std::pair<std::string, std::string>> JobFor(const std::string& inRun, const std::string& inPdf) {
  for (const ppstandin_test::LogRecord& record : ppstandin_test::ReadLog(inRun + "/jobs.log")) {
    for (const auto& [key, value] : record.mFields) {
      if (key == "JobPath" && value == inPdf)
        return record.mFields;
    }
  }
  return {};
}

// Whether the process has ended: gone, or a zombie that its parent has not reaped yet.
bool HasEnded(pid_t inPid) {
  return kill(inPid, 0) != 0 || ReadFile("/proc/" + std::to_string(inPid) + "/stat").find(") Z ") != std::string::npos;
}

QJsonObject HostRecord(const std::string& inRun) {
  return QJsonDocument::fromJson(QByteArray::fromStdString(ReadFile(inRun + "/host.json"))).object();
}

// One run of a script of scripts/ (run.sh unless told) in a session and process group of its own, its output
// (standard output and error) in a file, started through inWrapper's words when they are given. The destructor
// kills whatever of the group still runs.
class ScriptRun {
public:
  ScriptRun(const std::vector<std::string>& inArguments,
            const std::vector<std::pair<std::string, std::string>>& inEnvironment, const std::string& inOutput,
            const std::vector<std::string>& inWrapper = {}, const std::string& inScript = SENDRIC_RUN_SCRIPT)
      : mOutput(inOutput), mChild([&] { return Exec(inArguments, inEnvironment, inWrapper, inScript); }) {}

  ~ScriptRun() {
    if (mChild.GetPid() > 0)
      kill(-mChild.GetPid(), SIGKILL);
  }

  ScriptRun(const ScriptRun&) = delete;
  ScriptRun& operator=(const ScriptRun&) = delete;

  std::string Output() const { return ReadFile(mOutput); }

  bool WaitForOutput(const std::string& inText, milliseconds inLimit = kRunLimit) const {
    return testsupport::WaitUntil([&] { return Output().find(inText) != std::string::npos; }, inLimit);
  }

  // SIGINT to the whole group, as Ctrl-C in a terminal sends it; any other signal to the script alone, as kill
  // sends it.
  void Interrupt(int inSignal = SIGINT) const {
    if (inSignal == SIGINT)
      kill(-mChild.GetPid(), SIGINT);
    else
      kill(mChild.GetPid(), inSignal);
  }

  // The script's exit code; -1 when it did not end within inLimit (the group is killed then). Afterwards
  // mProcessesLeft tells whether any process of the group was still there.
  int Wait(milliseconds inLimit = kRunLimit) {
    const pid_t group = mChild.GetPid();
    const int code = mChild.Wait(inLimit);
    mProcessesLeft = kill(-group, 0) == 0 || errno != ESRCH;
    kill(-group, SIGKILL);
    return code;
  }

  bool mProcessesLeft = false;

private:
  int Exec(const std::vector<std::string>& inArguments,
           const std::vector<std::pair<std::string, std::string>>& inEnvironment,
           const std::vector<std::string>& inWrapper, const std::string& inScript) const {
    setsid();
    for (const auto& [name, value] : inEnvironment) {
      if (value.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), value.c_str(), 1);
    }
    std::FILE* output = std::fopen(mOutput.c_str(), "w");
    if (output == nullptr)
      return 97;
    dup2(fileno(output), 1);
    dup2(fileno(output), 2);
    std::vector<std::string> words = inWrapper;
    words.insert(words.end(), {"/bin/bash", inScript});
    words.insert(words.end(), inArguments.begin(), inArguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
      argv.push_back(word.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    return 96;
  }

  std::string mOutput;
  testsupport::ChildProcess mChild;
};

class MainJobTest : public ::testing::Test {
protected:
  void SetUp() override {
    mObjectsBefore = ipctest::LeftLinkObjects();
    mEmptyFoldersBefore = EmptyOutputFolders();
  }

  void TearDown() override {
    const std::set<std::string> added = ipctest::LinkObjectsLeftSince(mObjectsBefore);
    EXPECT_TRUE(added.empty()) << "left in /dev/shm: " << ::testing::PrintToString(added);
    EXPECT_EQ(EmptyOutputFolders(), mEmptyFoldersBefore) << "empty folders were left in " << OutputFolder();
    // The runs' PDFs and folders are the test's own.
    for (const std::string& output : mOutputs) {
      const std::string text = ReadFile(output);
      const std::string pdf = After(text, "\nPDF: ");
      if (!pdf.empty()) {
        std::remove(pdf.c_str());
        const std::string folder = pdf.substr(0, pdf.rfind('/'));
        if (folder != OutputFolder())
          rmdir(folder.c_str());
      }
      const std::string run = After(text, "Run folder: ");
      if (run.rfind(kJobsRoot + "/", 0) == 0)
        std::filesystem::remove_all(run);
    }
  }

  // Starts run.sh with inArguments on this build's binaries, the host's extra options inHostOptions, no display
  // (unless inDisplay names one) and English texts, through inWrapper's words when given.
  std::unique_ptr<ScriptRun> Start(const std::vector<std::string>& inArguments, const std::string& inHostOptions = "",
                                   const std::string& inDisplay = "", const std::vector<std::string>& inWrapper = {},
                                   const std::string& inScript = SENDRIC_RUN_SCRIPT) {
    const std::string output = mFolder.File("run" + std::to_string(mOutputs.size()) + ".out");
    mOutputs.push_back(output);
    return std::make_unique<ScriptRun>(
        inArguments,
        std::vector<std::pair<std::string, std::string>>{{"SENDRIC_RUN_BUILD", SENDRIC_BUILD_DIR},
                                                         {"SENDRIC_RUN_HOST_OPTIONS", inHostOptions},
                                                         {"DISPLAY", inDisplay},
                                                         {"WAYLAND_DISPLAY", ""},
                                                         {"LANGUAGE", "en_US"}},
        output, inWrapper, inScript);
  }

  std::string HoldFile() const { return mFolder.File("go"); }

  // Lets the held dialog be answered.
  void Release() const { std::ofstream(HoldFile()).put('\n'); }

  testsupport::TemporaryFolder mFolder{"main-job"};
  std::vector<std::string> mOutputs;
  std::set<std::string> mObjectsBefore;
  std::set<std::string> mEmptyFoldersBefore;
};

// A display number with no X server behind it.
std::string DeadDisplay() {
  for (int number = 977;; ++number) {
    struct stat info {};
    if (stat(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), &info) != 0)
      return ":" + std::to_string(number);
  }
}

TEST_F(MainJobTest, ExportsAndReportsItsOwnPDFAndJobWithoutAnXServer) {
  const std::string display = DeadDisplay();
  auto run = Start({"--pages", "1,3"}, "", display);
  ASSERT_EQ(run->Wait(), 0) << run->Output();
  EXPECT_FALSE(run->mProcessesLeft);
  const std::string out = run->Output();
  EXPECT_NE(out.find("run.sh: no X server answers on DISPLAY=" + display +
                     "; the dialog is answered automatically, as with --auto\n"),
            std::string::npos)
      << out;
  const std::string pdf = After(out, "\nPDF: ");
  ASSERT_EQ(pdf.rfind(OutputFolder() + "/", 0), 0u) << out;
  EXPECT_NE(out.find("Pages:           2\n"), std::string::npos) << out;
  EXPECT_NE(out.find("qpdf --check: no errors\n"), std::string::npos) << out;
  EXPECT_EQ(After(out, "The Printer Processor received the job:\n"), "  UserName=" + Login()) << out;
  EXPECT_EQ(After(out, "  JobPath="), pdf) << out;
  EXPECT_EQ(LastLine(out), "Left in /dev/shm: nothing") << out;
  // The run's own folder holds what its host and its Printer Processor wrote.
  const std::string folder = After(out, "Run folder: ");
  ASSERT_EQ(folder.rfind(kJobsRoot + "/", 0), 0u) << out;
  const QJsonObject record = HostRecord(folder);
  EXPECT_EQ(record["saves"].toArray().last().toObject()["path"].toString().toStdString(), pdf);
  EXPECT_EQ(record["dialogs"].toArray().last().toObject()["range"].toString(), "1,3");
  EXPECT_FALSE(JobFor(folder, pdf).empty());
  EXPECT_NE(ReadFile(folder + "/PrinterProcessor.out").find("ready "), std::string::npos);
}

// What is done to the run while its dialog is held, before the host answers it.
enum class AtDialog { kNothing, kStopPrinterProcessor, kKillPrinterProcessor, kDamagePackage };

struct Road {
  const char* mName;
  std::vector<std::string> mArguments;
  std::string mHostOptions;
  AtDialog mAtDialog;
  bool mUnwritableOutput;
  int mExit;
  std::string mReason;  // the start of the last line
};

void PrintTo(const Road& inRoad, std::ostream* ioOut) { *ioOut << inRoad.mName; }

// The output folder, made unusable for the user while it lives (another owner for root, no write right for
// others), and given back as it was.
class UnwritableOutputFolder {
public:
  UnwritableOutputFolder() {
    std::filesystem::create_directories(OutputFolder());
    stat(OutputFolder().c_str(), &mWas);
    if (geteuid() == 0)
      EXPECT_EQ(chown(OutputFolder().c_str(), 65534, static_cast<gid_t>(-1)), 0);
    else
      EXPECT_EQ(chmod(OutputFolder().c_str(), 0555), 0);
  }
  ~UnwritableOutputFolder() {
    EXPECT_EQ(chown(OutputFolder().c_str(), mWas.st_uid, mWas.st_gid), 0);
    EXPECT_EQ(chmod(OutputFolder().c_str(), mWas.st_mode & 07777), 0);
  }
  UnwritableOutputFolder(const UnwritableOutputFolder&) = delete;
  UnwritableOutputFolder& operator=(const UnwritableOutputFolder&) = delete;

private:
  struct stat mWas {};
};

// The demonstration Sendricor's package, as the Printer Processor wrote it into the runs' HOME.
std::string PackagePath() {
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kJobsRoot + "/home", error)) {
    if (entry.path().filename() == "Proof.zip")
      return entry.path().string();
  }
  return std::string();
}

class MainJobFails : public MainJobTest, public ::testing::WithParamInterface<Road> {};

TEST_P(MainJobFails, InTimeWithItsOwnCodeAndReason) {
  const Road& road = GetParam();
  std::unique_ptr<UnwritableOutputFolder> unwritable;
  if (road.mUnwritableOutput)
    unwritable = std::make_unique<UnwritableOutputFolder>();
  std::string hostOptions = road.mHostOptions;
  if (road.mAtDialog != AtDialog::kNothing)
    hostOptions += " --hold-dialog " + HoldFile();
  auto run = Start(road.mArguments, hostOptions);
  pid_t processor = 0;
  if (road.mAtDialog != AtDialog::kNothing) {
    ASSERT_TRUE(run->WaitForOutput("  holding \"Export to Sendricor\"")) << run->Output();
    if (road.mAtDialog == AtDialog::kStopPrinterProcessor || road.mAtDialog == AtDialog::kKillPrinterProcessor) {
      processor = std::stoi(After(run->Output(), "Printer Processor: process "));
      ASSERT_EQ(kill(processor, road.mAtDialog == AtDialog::kStopPrinterProcessor ? SIGTERM : SIGKILL), 0);
      EXPECT_TRUE(testsupport::WaitUntil([&] { return HasEnded(processor); }, kRunLimit));
    } else {
      const std::string package = PackagePath();
      ASSERT_FALSE(package.empty());
      std::ofstream(package, std::ios::trunc) << "not a zip archive";
    }
    Release();
  }
  const int exit = run->Wait();
  const std::string out = run->Output();
  EXPECT_EQ(exit, road.mExit) << out;
  EXPECT_FALSE(run->mProcessesLeft);
  EXPECT_EQ(LastLine(out).rfind("run.sh: " + road.mReason, 0), 0u) << out;
  // A Printer Processor killed with SIGKILL closed nothing: the run removes its mailbox and, with no one else
  // attached, the directory, and says so (the fixture checks that nothing is left).
  if (road.mAtDialog == AtDialog::kKillPrinterProcessor) {
    const std::string removed = After(out, "Removed from /dev/shm what processes of this run");
    const std::string mailbox = "P" + std::to_string(processor) + "MQ0";
    for (const std::string& name : {"VorShD" + mailbox, "VorShL" + mailbox, std::string("VorShDGIPC_PP")})
      EXPECT_NE(removed.find(" " + name), std::string::npos) << name << " in " << out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Roads, MainJobFails,
    ::testing::Values(
        Road{"PageRangeBeyondTheDocument",
             {"--auto", "--pages", "2,5-9"},
             "",
             AtDialog::kNothing,
             false,
             3,
             "the page range \"2,5-9\" is not valid for the document, which has 3 pages (page beyond the last page 3)"},
        // Typed into the dialog (as a user at the display does), not given on run.sh's command line.
        Road{"RangeEnteredInTheDialogBeyondTheDocument",
             {"--auto"},
             "--pages 5-9",
             AtDialog::kNothing,
             false,
             3,
             "the page range \"5-9\" is not valid for the document, which has 3 pages (page beyond the last page 3)"},
        Road{"InvalidRangeText",
             {"--auto", "--pages", "abc"},
             "",
             AtDialog::kNothing,
             false,
             3,
             "the page range \"abc\" is not valid: give page numbers and ranges with commas, such as 1-5,8,11-13"},
        // The range is quoted on the one last line, its line break as a blank.
        Road{"RangeTextWithALineBreak",
             {"--auto", "--pages", "1\n2"},
             "",
             AtDialog::kNothing,
             false,
             3,
             "the page range \"1 2\" is not valid: give page numbers and ranges with commas, such as 1-5,8,11-13"},
        Road{"CancelledInTheDialog",
             {"--auto"},
             "--cancel",
             AtDialog::kNothing,
             false,
             2,
             "the export was cancelled in the dialog; no PDF was written"},
        Road{"PrinterProcessorGoneBeforeOK",
             {"--auto"},
             "",
             AtDialog::kStopPrinterProcessor,
             false,
             4,
             "no Printer Processor took the job: Unable to automatically launch Sendricor. Launch the Sendricor "
             "manually and try again. (the Printer Processor, process "},
        Road{"PrinterProcessorKilledBeforeOK",
             {"--auto"},
             "",
             AtDialog::kKillPrinterProcessor,
             false,
             4,
             "no Printer Processor took the job: Unable to automatically launch Sendricor. Launch the Sendricor "
             "manually and try again. (the Printer Processor, process "},
        Road{"DamagedPackage",
             {"--auto"},
             "",
             AtDialog::kDamagePackage,
             false,
             1,
             "the export failed: The package of the Sendricor Proof cannot be opened or is damaged: "},
        Road{"UnwritableOutputFolder", {"--auto"}, "", AtDialog::kNothing, true, 1, "the export failed: "},
        Road{"UnknownArgument", {"--fast"}, "", AtDialog::kNothing, false, 5, "unknown argument \"--fast\""},
        Road{"EmptyPageRange",
             {"--auto", "--pages", ""},
             "",
             AtDialog::kNothing,
             false,
             5,
             "--pages needs a page range, such as 1-5,8,11-13"},
        Road{"PageRangeWithoutAValue", {"--auto", "--pages"}, "", AtDialog::kNothing, false, 5, "--pages needs a "}),
    testsupport::RowName());

// Both Printer Processors may receive both jobs (the plug-in sends to every one that runs); each run reports the
// PDF its own host wrote and its own Printer Processor's job for it.
TEST_F(MainJobTest, TwoRunsAtOnceEachReportTheirOwnPDFAndJob) {
  auto first = Start({"--auto", "--pages", "1"});
  auto second = Start({"--auto"});
  const int firstExit = first->Wait();
  const int secondExit = second->Wait();
  const std::string outs[2] = {first->Output(), second->Output()};
  ASSERT_EQ(firstExit, 0) << outs[0];
  ASSERT_EQ(secondExit, 0) << outs[1];
  const std::string pdfs[2] = {After(outs[0], "\nPDF: "), After(outs[1], "\nPDF: ")};
  EXPECT_NE(pdfs[0], pdfs[1]);
  EXPECT_NE(After(outs[0], "Run folder: "), After(outs[1], "Run folder: "));
  const char* pages[2] = {"Pages:           1\n", "Pages:           3\n"};
  for (int index = 0; index < 2; ++index) {
    SCOPED_TRACE(index);
    EXPECT_NE(outs[index].find(pages[index]), std::string::npos) << outs[index];
    EXPECT_EQ(After(outs[index], "  JobPath="), pdfs[index]) << outs[index];
    EXPECT_FALSE(JobFor(After(outs[index], "Run folder: "), pdfs[index]).empty()) << outs[index];
  }
}

// A listening socket in the place of an X server's that accepts connections and never answers, so that a run
// asking whether an X server answers waits there (xdpyinfo, at most 5 s).
class SilentXServer {
public:
  SilentXServer() {
    mkdir("/tmp/.X11-unix", 01777);
    mDisplay = DeadDisplay();
    mPath = "/tmp/.X11-unix/X" + mDisplay.substr(1);
    mSocket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    mPath.copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(bind(mSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << mPath;
    EXPECT_EQ(listen(mSocket, 4), 0);
  }
  ~SilentXServer() {
    close(mSocket);
    unlink(mPath.c_str());
  }
  SilentXServer(const SilentXServer&) = delete;
  SilentXServer& operator=(const SilentXServer&) = delete;

  const std::string& Display() const { return mDisplay; }
  // Whether a client connected within inLimit.
  bool WaitForClient(milliseconds inLimit = kRunLimit) const {
    pollfd waiting{mSocket, POLLIN, 0};
    return poll(&waiting, 1, static_cast<int>(inLimit.count())) == 1;
  }

private:
  std::string mDisplay;
  std::string mPath;
  int mSocket = -1;
};

// The moment of an interrupt (kPaneAskingTheXServer: of scripts/pane.sh's run).
enum class Moment { kAskingTheXServer, kWaitingForTheHostLock, kDialogHeld, kPaneAskingTheXServer };

struct Interruption {
  const char* mName;
  Moment mMoment;
  int mSignal;
  std::string mLastLine;
};

void PrintTo(const Interruption& inRow, std::ostream* ioOut) { *ioOut << inRow.mName; }

class MainJobInterrupted : public MainJobTest, public ::testing::WithParamInterface<Interruption> {};

// Ctrl-C (SIGINT to the group) or SIGTERM to the script, at any moment: the run stops what it started, leaves
// nothing, and its last line says so.
TEST_P(MainJobInterrupted, StopsWhatItStartedAndSaysSoLast) {
  const Interruption& row = GetParam();
  std::unique_ptr<ScriptRun> run;
  std::unique_ptr<SilentXServer> server;
  int lock = -1;
  switch (row.mMoment) {
    case Moment::kAskingTheXServer:
      server = std::make_unique<SilentXServer>();
      run = Start({}, "", server->Display());
      ASSERT_TRUE(server->WaitForClient()) << run->Output();
      break;
    case Moment::kWaitingForTheHostLock:
      std::filesystem::create_directories(kJobsRoot);
      lock = open((kJobsRoot + "/host.lock").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      ASSERT_EQ(flock(lock, LOCK_EX), 0);
      run = Start({"--auto"});
      ASSERT_TRUE(run->WaitForOutput("Waiting for the host of another run")) << run->Output();
      break;
    case Moment::kDialogHeld:
      run = Start({"--auto"}, "--hold-dialog " + HoldFile());
      ASSERT_TRUE(run->WaitForOutput("  holding \"Export to Sendricor\"")) << run->Output();
      break;
    case Moment::kPaneAskingTheXServer:
      server = std::make_unique<SilentXServer>();
      run = Start({}, "", server->Display(), {}, std::string(SENDRIC_SCRIPTS_DIR) + "/pane.sh");
      ASSERT_TRUE(server->WaitForClient()) << run->Output();
      break;
  }
  run->Interrupt(row.mSignal);
  const int exit = run->Wait();
  if (lock >= 0)
    close(lock);
  const std::string out = run->Output();
  EXPECT_EQ(exit, row.mSignal == SIGINT ? 130 : 143) << out;
  EXPECT_FALSE(run->mProcessesLeft);
  EXPECT_EQ(LastLine(out), row.mLastLine) << out;
  if (row.mMoment == Moment::kDialogHeld) {
    EXPECT_NE(out.find("  closed \"Export to Sendricor\": the host was interrupted\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Shutdown: 0\n"), std::string::npos) << out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, MainJobInterrupted,
    ::testing::Values(
        Interruption{"CtrlCWhileAskingTheXServer", Moment::kAskingTheXServer, SIGINT,
                     "run.sh: interrupted by SIGINT while asking the X server; nothing was running"},
        Interruption{"TermWhileAskingTheXServer", Moment::kAskingTheXServer, SIGTERM,
                     "run.sh: interrupted by SIGTERM while asking the X server; nothing was running"},
        Interruption{"CtrlCWhileWaitingForTheHostLock", Moment::kWaitingForTheHostLock, SIGINT,
                     "run.sh: interrupted by SIGINT while waiting for the host of another run; the Printer "
                     "Processor was stopped"},
        Interruption{"TermWhileWaitingForTheHostLock", Moment::kWaitingForTheHostLock, SIGTERM,
                     "run.sh: interrupted by SIGTERM while waiting for the host of another run; the Printer "
                     "Processor was stopped"},
        Interruption{"CtrlCWhileTheDialogIsOpen", Moment::kDialogHeld, SIGINT,
                     "run.sh: interrupted by SIGINT while running the host; the host and the Printer Processor "
                     "were stopped"},
        Interruption{"TermWhileTheDialogIsOpen", Moment::kDialogHeld, SIGTERM,
                     "run.sh: interrupted by SIGTERM while running the host; the host and the Printer Processor "
                     "were stopped"},
        Interruption{"PaneTermWhileAskingTheXServer", Moment::kPaneAskingTheXServer, SIGTERM,
                     "pane.sh: interrupted by SIGTERM while asking the X server; nothing was running"}),
    testsupport::RowName());

// Ctrl-C while the run removes what its killed Printer Processor left: the removal still runs to its end, and the
// run names what it removed before its last line says it was interrupted. The run uses this build's programs
// through a folder of the test's own, whose Printer Processor takes its time over a removal.
TEST_F(MainJobTest, AnInterruptWhileItRemovesLeftoversLetsTheRemovalEndAndNamesWhatWent) {
  const std::string build = mFolder.File("build");
  const std::string removing = mFolder.File("removing");
  std::filesystem::create_directories(build + "/standin/printerprocessor");
  std::filesystem::create_directories(build + "/standin/illustrator");
  std::filesystem::create_directories(build + "/plugin");
  std::filesystem::create_symlink(std::string(SENDRIC_BUILD_DIR) + "/standin/illustrator/aihost",
                                  build + "/standin/illustrator/aihost");
  std::filesystem::create_directory_symlink(std::string(SENDRIC_BUILD_DIR) + "/plugin/Sendric_RU2021.aip",
                                            build + "/plugin/Sendric_RU2021.aip");
  const std::string processor = build + "/standin/printerprocessor/PrinterProcessor";
  std::ofstream(processor) << "#!/bin/bash\n"
                           << "case \" $* \" in *\" --remove-left-by \"*) : > '" << removing << "'; sleep 2 ;; esac\n"
                           << "exec '" << SENDRIC_BUILD_DIR << "/standin/printerprocessor/PrinterProcessor' \"$@\"\n";
  ASSERT_EQ(chmod(processor.c_str(), 0755), 0);

  auto run = Start({"--auto"}, "--hold-dialog " + HoldFile(), "", {"env", "SENDRIC_RUN_BUILD=" + build});
  ASSERT_TRUE(run->WaitForOutput("  holding \"Export to Sendricor\"")) << run->Output();
  const pid_t killed = std::stoi(After(run->Output(), "Printer Processor: process "));
  ASSERT_EQ(kill(killed, SIGKILL), 0);
  Release();
  ASSERT_TRUE(testsupport::WaitUntil([&] { return std::filesystem::exists(removing); }, kRunLimit)) << run->Output();
  run->Interrupt(SIGINT);
  EXPECT_EQ(run->Wait(), 130) << run->Output();
  EXPECT_FALSE(run->mProcessesLeft);
  const std::string out = run->Output();
  EXPECT_NE(After(out, "Removed from /dev/shm ").find("VorShDP" + std::to_string(killed) + "MQ0"), std::string::npos)
      << out;
  EXPECT_EQ(LastLine(out).rfind("run.sh: interrupted by SIGINT while removing what the run's processes left", 0), 0u)
      << out;
}

// The login as the system gives it (getpwuid), with characters that a script must not take for anything else.
struct Account {
  const char* mName;
  std::string mLogin;
};

void PrintTo(const Account& inRow, std::ostream* ioOut) { *ioOut << inRow.mName; }

class MainJobLogin : public MainJobTest, public ::testing::WithParamInterface<Account> {};

// The run's user is renamed inside a private mount namespace, where a copy of /etc/passwd with another name for
// this uid is mounted over the real one: the plug-in, the host and the script all find the login the usual way.
TEST_P(MainJobLogin, ExportsAndFindsItsJobForALoginOfAnyCharacters) {
  if (std::system("unshare --mount true > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "this machine refuses a private mount namespace (unshare --mount), so no login can be renamed";
  const std::string login = GetParam().mLogin;
  const std::string passwd = mFolder.File("passwd");
  std::ifstream real("/etc/passwd");
  std::ofstream renamed(passwd);
  for (std::string line; std::getline(real, line);) {
    // name:password:uid:...
    const size_t first = line.find(':');
    const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    const size_t third = second == std::string::npos ? second : line.find(':', second + 1);
    if (third != std::string::npos && line.substr(second + 1, third - second - 1) == std::to_string(getuid()))
      line = login + line.substr(first);
    renamed << line << "\n";
  }
  renamed.close();
  std::filesystem::remove_all("/tmp/" + login);
  auto run =
      Start({"--auto"}, "", "",
            {"unshare", "--mount", "--", "/bin/bash", "-c", "mount --bind \"$0\" /etc/passwd && exec \"$@\"", passwd});
  const int exit = run->Wait();
  const std::string out = run->Output();
  const std::string pdf = After(out, "\nPDF: ");
  std::filesystem::remove_all("/tmp/" + login);
  ASSERT_EQ(exit, 0) << out;
  EXPECT_EQ(pdf.rfind(OutputFolder(login) + "/", 0), 0u) << out;
  const auto job = JobFor(After(out, "Run folder: "), pdf);
  EXPECT_NE(std::find(job.begin(), job.end(), std::make_pair(std::string("UserName"), login)), job.end()) << out;
  EXPECT_EQ(LastLine(out), "Left in /dev/shm: nothing") << out;
}

INSTANTIATE_TEST_SUITE_P(Logins, MainJobLogin,
                         ::testing::Values(Account{"WithABackslash", "CORP\\tina"},
                                           Account{"WithASpace", "tina maria"}),
                         testsupport::RowName());

// The README's two commands answer --help with their usage and refuse what they do not know, in one scheme of
// exit codes, before they install, build or start anything.
struct CommandLine {
  const char* mName;
  const char* mScript;
  std::vector<std::string> mArguments;
  int mExit;
  std::string mFirstLine;
  std::string mLastLine;  // its start
};

void PrintTo(const CommandLine& inRow, std::ostream* ioOut) { *ioOut << inRow.mName; }

class ReadmeCommands : public MainJobTest, public ::testing::WithParamInterface<CommandLine> {};

TEST_P(ReadmeCommands, AnswerHelpAndRefuseUnknownArguments) {
  const CommandLine& row = GetParam();
  auto run = Start(row.mArguments, "", "", {}, std::string(SENDRIC_SCRIPTS_DIR) + "/" + row.mScript);
  const int exit = run->Wait();
  const std::string out = run->Output();
  EXPECT_EQ(exit, row.mExit) << out;
  EXPECT_EQ(out.substr(0, out.find('\n')), row.mFirstLine) << out;
  EXPECT_EQ(LastLine(out).rfind(row.mLastLine, 0), 0u) << out;
  EXPECT_EQ(out.find("Run folder: "), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReadmeCommands,
    ::testing::Values(CommandLine{"MainJobHelp",
                                  "run.sh",
                                  {"--help"},
                                  0,
                                  "usage: scripts/run.sh [--auto [--pages RANGE]]",
                                  "SIGTERM stopped it. A run that fails ends with one line \"run.sh: <why>\"."},
                      CommandLine{
                          "PaneHelp",
                          "pane.sh",
                          {"--help"},
                          0,
                          "usage: scripts/pane.sh [--auto]",
                          "failed; 130 and 143 SIGINT and SIGTERM stopped it. A run that fails ends with one line "
                          "\"pane.sh: <why>\"."},
                      CommandLine{"PaneUnknownArgument",
                                  "pane.sh",
                                  {"--fast"},
                                  5,
                                  "pane.sh: unknown argument \"--fast\"; usage: scripts/pane.sh [--auto]",
                                  "pane.sh: unknown argument \"--fast\""}),
    testsupport::RowName());

}  // namespace
