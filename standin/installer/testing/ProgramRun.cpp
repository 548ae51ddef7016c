// Running a program as a child.
#include "ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>

#include "testing/ChildProcess.h"

extern char** environ;

namespace installer::testing {

int RunProgram(const std::vector<std::string>& inArguments, const std::string& inOutputPath,
               const std::string& inFolder, std::chrono::milliseconds inLimit) {
  if (inArguments.empty())
    return -1;
  // Copied because argv needs writable char pointers, and the copies must live until posix_spawnp
  // returns.
  std::vector<std::string> arguments = inArguments;
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output goes to the file first, then standard error is made a copy of it; the reverse
  // order would leave standard error on the old output.
  posix_spawn_file_actions_addopen(&actions, 1, inOutputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (!inFolder.empty())
    posix_spawn_file_actions_addchdir_np(&actions, inFolder.c_str());
  pid_t pid = -1;
  const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0)
    return -1;
  // The child's end, or the limit (then it is killed).
  testsupport::ChildProcess child = testsupport::ChildProcess::Adopt(pid);
  const int code = child.Wait(inLimit);
  if (code >= 0)
    return code;
  // A child ended by signal 15 gives 128 + 15 = 143; otherwise the run counts as timed out.
  return child.GetEndSignal() != 0 ? 128 + child.GetEndSignal() : kProgramTimedOut;
}

}  // namespace installer::testing
