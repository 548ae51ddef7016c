// Running a program and keeping what it printed.
#include "Command.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestFolder.h"

namespace aihost::testing {

std::string ReadText(const std::string& inPath) {
  std::ifstream file(inPath, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

CommandResult RunCommand(const std::vector<std::string>& inArguments,
                         const std::vector<std::pair<std::string, std::string>>& inEnvironment) {
  // The folder and both capture files last until the function returns, after the output has been
  // read back.
  const TestFolder output;
  const std::string outPath = output.File("out");
  const std::string errPath = output.File("err");
  const pid_t child = fork();
  if (child < 0)
    throw std::runtime_error("fork failed");
  if (child == 0) {
    // In the child, stdout and stderr go to the two files. If either cannot be set up, the child
    // ends with status 126 without running anything.
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
      _exit(126);
    // The environment is changed after fork, so only the child's copy changes and the test process
    // keeps its own.
    for (const auto& [name, value] : inEnvironment) {
      if (value.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<char*> argv;
    for (const std::string& argument : inArguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // execvp searches PATH for argv[0] and returns only on failure; the child then ends with 127.
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  // Retries until waitpid reports the child.
  while (waitpid(child, &status, 0) < 0) {
  }
  CommandResult result;
  // A child ended by a signal gets 128 plus the signal number; for example, signal 9 gives 137.
  result.mExit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.mOut = ReadText(outPath);
  result.mErr = ReadText(errPath);
  return result;
}

CommandResult ListDefinedSymbols(const std::string& inLibrary, std::vector<std::string>& outSymbols) {
  const CommandResult result = RunCommand({NM_TOOL, "-D", "--defined-only", inLibrary});
  outSymbols.clear();
  std::istringstream lines(result.mOut);
  std::string address, kind, name;
  // Each line "address kind name" gives "kind name", for example "T PluginMain". Tokens are read
  // three at a time, so a line with a different number of fields shifts every later entry.
  while (lines >> address >> kind >> name)
    outSymbols.push_back(kind + " " + name);
  return result;
}

}  // namespace aihost::testing
