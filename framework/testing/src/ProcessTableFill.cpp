// The process table filled to a size.
#include "testing/ProcessTableFill.h"

#include <dirent.h>
#include <spawn.h>
#include <unistd.h>

#include <cctype>

extern char** environ;

namespace testsupport {

int CountProcesses() {
  int count = 0;
  if (DIR* proc = opendir("/proc")) {
    while (const dirent* entry = readdir(proc))
      count += std::isdigit(static_cast<unsigned char>(entry->d_name[0])) ? 1 : 0;
    closedir(proc);
  }
  return count;
}

std::vector<std::unique_ptr<ChildProcess>> FillProcessTable(int inTotal) {
  // Spawned, not forked: a fork would leave every page of the caller to be copied on its next write, a cost
  // that would land in what the caller measures next.
  char sleep[] = "sleep";
  char forever[] = "infinity";
  char* const arguments[] = {sleep, forever, nullptr};
  std::vector<std::unique_ptr<ChildProcess>> children;
  for (int missing = inTotal - CountProcesses(); missing > 0; --missing) {
    pid_t pid = -1;
    if (posix_spawnp(&pid, "sleep", nullptr, nullptr, arguments, environ) != 0)
      break;
    children.push_back(std::make_unique<ChildProcess>(ChildProcess::Adopt(pid)));
  }
  return children;
}

}  // namespace testsupport
