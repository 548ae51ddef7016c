// The README's main job, scripts/run.sh, run as a user runs it, on the binaries of this build: every road ends in
// time with its own exit code and one line saying why, leaves no process and nothing in /dev/shm, and two runs
// at once each report their own PDF and job.
#include <dirent.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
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
std::string OutputFolder() { return "/tmp/" + Login() + "/Proof"; }

// The empty sub-folders of the output folder.
std::set<std::string> EmptyOutputFolders() {
  const std::string folder = OutputFolder();
  return Names(folder, [&](const std::string& inName) {
    std::error_code error;
    return std::filesystem::is_directory(folder + "/" + inName, error) &&
           std::filesystem::is_empty(folder + "/" + inName, error);
  });
}

// One run of scripts/run.sh in a session and process group of its own, its output (standard output and error)
// in a file. The destructor kills whatever of the group still runs.
class ScriptRun {
public:
  ScriptRun(const std::vector<std::string>& inArguments,
            const std::vector<std::pair<std::string, std::string>>& inEnvironment, const std::string& inOutput)
      : mOutput(inOutput), mChild([&] { return Exec(inArguments, inEnvironment); }) {}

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

  // SIGINT to the whole group, as Ctrl-C in a terminal sends it.
  void Interrupt() const { kill(-mChild.GetPid(), SIGINT); }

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
           const std::vector<std::pair<std::string, std::string>>& inEnvironment) const {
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
    std::vector<std::string> words{"bash", SENDRIC_RUN_SCRIPT};
    words.insert(words.end(), inArguments.begin(), inArguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
      argv.push_back(word.data());
    argv.push_back(nullptr);
    execv("/bin/bash", argv.data());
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
  // (unless inDisplay names one) and English texts.
  std::unique_ptr<ScriptRun> Start(const std::vector<std::string>& inArguments, const std::string& inHostOptions = "",
                                   const std::string& inDisplay = "") {
    const std::string output = mFolder.File("run" + std::to_string(mOutputs.size()) + ".out");
    mOutputs.push_back(output);
    return std::make_unique<ScriptRun>(
        inArguments,
        std::vector<std::pair<std::string, std::string>>{{"SENDRIC_RUN_BUILD", SENDRIC_BUILD_DIR},
                                                         {"SENDRIC_RUN_HOST_OPTIONS", inHostOptions},
                                                         {"DISPLAY", inDisplay},
                                                         {"WAYLAND_DISPLAY", ""},
                                                         {"LANGUAGE", "en_US"}},
        output);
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
  EXPECT_NE(ReadFile(folder + "/host.out").find("  played \"adobe_saveDocumentAs\": 0 wrote " + pdf + "\n"),
            std::string::npos);
  EXPECT_NE(ReadFile(folder + "/jobs.log").find("field JobPath=" + pdf + "\n"), std::string::npos);
  EXPECT_NE(ReadFile(folder + "/PrinterProcessor.out").find("ready "), std::string::npos);
}

// What is done to the run while its dialog is held, before the host answers it.
enum class AtDialog { kNothing, kStopPrinterProcessor, kDamagePackage };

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
  std::vector<std::string> arguments = road.mArguments;
  std::string hostOptions = road.mHostOptions;
  if (road.mAtDialog != AtDialog::kNothing)
    hostOptions += " --hold-dialog " + HoldFile();
  auto run = Start(arguments, hostOptions);
  if (road.mAtDialog != AtDialog::kNothing) {
    ASSERT_TRUE(run->WaitForOutput("  holding \"Export to Sendricor\"")) << run->Output();
    if (road.mAtDialog == AtDialog::kStopPrinterProcessor) {
      const pid_t processor = std::stoi(After(run->Output(), "Printer Processor: process "));
      ASSERT_EQ(kill(processor, SIGTERM), 0);
      EXPECT_TRUE(testsupport::WaitUntil([&] { return kill(processor, 0) != 0; }, kRunLimit));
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
        Road{"InvalidRangeText",
             {"--auto", "--pages", "abc"},
             "",
             AtDialog::kNothing,
             false,
             3,
             "the page range \"abc\" is not valid: give page numbers and ranges with commas, such as 1-5,8,11-13"},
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
        Road{"DamagedPackage",
             {"--auto"},
             "",
             AtDialog::kDamagePackage,
             false,
             1,
             "the export failed: Unable to retrieve PDF setting: Proof"},
        Road{"UnwritableOutputFolder", {"--auto"}, "", AtDialog::kNothing, true, 1, "the export failed: "},
        Road{"UnknownArgument", {"--fast"}, "", AtDialog::kNothing, false, 5, "unknown argument \"--fast\""}),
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
    const std::string log = ReadFile(After(outs[index], "Run folder: ") + "/jobs.log");
    EXPECT_NE(log.find("field JobPath=" + pdfs[index] + "\n"), std::string::npos) << log;
  }
}

TEST_F(MainJobTest, AnInterruptInTheMiddleStopsEverythingAndLeavesNothing) {
  auto run = Start({"--auto"}, "--hold-dialog " + HoldFile());
  ASSERT_TRUE(run->WaitForOutput("  holding \"Export to Sendricor\"")) << run->Output();
  run->Interrupt();
  EXPECT_EQ(run->Wait(), 130) << run->Output();
  EXPECT_FALSE(run->mProcessesLeft);
  const std::string out = run->Output();
  EXPECT_NE(out.find("run.sh: interrupted by SIGINT; stopping the host and the Printer Processor\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("  closed \"Export to Sendricor\": the host was interrupted\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Shutdown: 0\n"), std::string::npos) << out;
}

}  // namespace
