// Running a program as a child.
#include "ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace installer::testing {

int RunProgram(const std::vector<std::string>& inArguments, const std::string& inOutputPath,
               const std::string& inFolder, std::chrono::milliseconds inLimit) {
  if (inArguments.empty())
    return -1;
  std::vector<std::string> arguments = inArguments;
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, inOutputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (!inFolder.empty())
    posix_spawn_file_actions_addchdir_np(&actions, inFolder.c_str());
  pid_t pid = -1;
  const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0)
    return -1;
  // The child's end, or the limit: the pid's descriptor becomes readable when the child ends.
  bool timedOut = false;
  const int handle = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (handle >= 0) {
    pollfd ended{handle, POLLIN, 0};
    int ready = 0;
    do
      ready = poll(&ended, 1, static_cast<int>(inLimit.count()));
    while (ready < 0 && errno == EINTR);
    close(handle);
    timedOut = ready == 0;
  }
  if (timedOut)
    kill(pid, SIGKILL);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid)
    return -1;
  if (timedOut)
    return kProgramTimedOut;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace installer::testing
