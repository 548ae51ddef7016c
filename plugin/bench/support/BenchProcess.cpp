// Programs run as processes by the plug-in's benchmarks.
#include "support/BenchProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawnp so that the child inherits this process's environment, TMPDIR included.
extern char** environ;

namespace pluginbench {

bool RunDiscardingOutput(const std::vector<std::string>& inArguments) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0)
    return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, standard output becomes the pipe's write end and the read end is closed.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<char*> arguments;
  for (const std::string& argument : inArguments)
    arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its write end; otherwise read would never see the end of the pipe.
  close(pipeEnds[1]);
  static char sink[1 << 16];
  // Drains the pipe until it ends, so that a child with a lot of output does not block on a full
  // pipe before waitpid.
  while (spawned == 0 && read(pipeEnds[0], sink, sizeof sink) > 0) {
  }
  close(pipeEnds[0]);
  int status = 0;
  // True only for a child that was started, was reaped and exited with status 0.
  return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace pluginbench
