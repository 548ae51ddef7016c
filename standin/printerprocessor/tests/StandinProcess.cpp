// Helpers of the stand-in's tests: the PrinterProcessor executable as a child process.
#include "StandinProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>

#include "TestFiles.h"
#include "testing/TemporaryFolder.h"

extern char** environ;

namespace ppstandin_test {

namespace {

// The environment of the test, with HOME replaced when inHome is given.
std::vector<std::string> Environment(const std::string& inHome) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (inHome.empty() || std::strncmp(*entry, "HOME=", 5) != 0)
      variables.emplace_back(*entry);
  }
  if (!inHome.empty())
    variables.push_back("HOME=" + inHome);
  return variables;
}

std::vector<char*> Pointers(std::vector<std::string>& ioTexts) {
  std::vector<char*> pointers;
  for (std::string& text : ioTexts)
    pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Starts the executable with its standard output on a new pipe (outOutput) and standard error on inError
// (-1: the test's own).
pid_t Spawn(const std::vector<std::string>& inArguments, const std::string& inHome, int inError, int& outOutput) {
  std::vector<std::string> arguments{PRINTER_PROCESSOR_PATH, "--end-with-parent"};
  arguments.insert(arguments.end(), inArguments.begin(), inArguments.end());
  std::vector<std::string> variables = Environment(inHome);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(variables);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0)
    return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  if (inError >= 0)
    posix_spawn_file_actions_adddup2(&actions, inError, STDERR_FILENO);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  outOutput = fds[0];
  return pid;
}

// The stand-in as a child whose standard error goes to the file inErrorPath (or, when that is empty, where the
// test's goes) and whose standard output comes to outOutput.
testsupport::ChildProcess StartStandin(const std::vector<std::string>& inArguments, const std::string& inHome,
                                       const std::string& inErrorPath, int& outOutput) {
  const int error =
      inErrorPath.empty() ? -1 : open(inErrorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const pid_t pid = Spawn(inArguments, inHome, error, outOutput);
  if (error >= 0)
    close(error);
  return testsupport::ChildProcess::Adopt(pid);
}

}  // namespace

StandinProcess::StandinProcess(const std::vector<std::string>& inArguments, const std::string& inHome,
                               const std::string& inErrorPath)
    : mOutput(-1), mChild(StartStandin(inArguments, inHome, inErrorPath, mOutput)) {}

StandinProcess::~StandinProcess() { close(mOutput); }

bool StandinProcess::WaitReady(milliseconds inLimit) {
  const std::string expected = "ready " + std::to_string(GetPid()) + "\n";
  std::string seen;
  const auto deadline = std::chrono::steady_clock::now() + inLimit;
  while (GetPid() > 0 && seen.size() < expected.size()) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd fd{mOutput, POLLIN, 0};
    if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) != 1)
      return false;
    char byte = 0;
    if (read(mOutput, &byte, 1) != 1)
      return false;
    seen += byte;
  }
  return seen == expected;
}

int StandinProcess::Stop(milliseconds inLimit) {
  Signal(SIGTERM);
  return Wait(inLimit);
}

std::pair<int, std::string> RunStandin(const std::vector<std::string>& inArguments, const std::string& inHome) {
  testsupport::TemporaryFolder folder("ppstandin");
  const std::string errorPath = folder.File("stderr");
  StandinProcess standin(inArguments, inHome, errorPath);
  const int code = standin.Wait();
  return {code, ReadFile(errorPath)};
}

}  // namespace ppstandin_test
