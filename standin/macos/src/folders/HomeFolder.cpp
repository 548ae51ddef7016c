// The user's home folder from HOME or the password database.
#include "standin/HomeFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace standin {

// HOME wins when it is set and non-empty; otherwise the password entry of the real user id is
// used, and "/" when neither gives a folder.
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return home;
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && *found->pw_dir != '\0')
    return found->pw_dir;
  return "/";
}

// True only for text that starts with a slash, so the empty text is not absolute.
bool IsAbsoluteHome(const std::string& inHome) { return !inHome.empty() && inHome.front() == '/'; }

}  // namespace standin
