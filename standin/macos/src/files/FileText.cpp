// Reading a whole file.
#include "standin/FileText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace standin {

bool ReadFileText(const std::string& inPath, std::string& outText) {
  // Opened without waiting, so that a FIFO with no writer is refused at once instead of blocking the open.
  const int file = open(inPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (file < 0)
    return false;
  struct stat info {};
  bool read = fstat(file, &info) == 0 && S_ISREG(info.st_mode);
  std::string text;
  char buffer[16384];
  while (read) {
    const ssize_t got = ::read(file, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      read = false;
    if (got <= 0)
      break;
    text.append(buffer, static_cast<size_t>(got));
  }
  close(file);
  if (read)
    outText = std::move(text);
  return read;
}

}  // namespace standin
