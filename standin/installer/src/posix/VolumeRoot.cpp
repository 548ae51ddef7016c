// The root folder that the Installer's paths are read in.
#include "posix/VolumeRoot.h"

#include <unistd.h>

#include <climits>
#include <vector>

namespace posix {
namespace {

std::string& Root() {
  static std::string sRoot;
  return sRoot;
}

// inPath as "/"-separated names without ".", ".." or empty names, starting with "/".
std::string CleanPath(const std::string& inPath) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= inPath.size()) {
    size_t end = inPath.find('/', start);
    if (end == std::string::npos)
      end = inPath.size();
    const std::string name = inPath.substr(start, end - start);
    if (name == "..") {
      if (!names.empty())
        names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    start = end + 1;
  }
  std::string clean;
  for (const std::string& name : names)
    clean += "/" + name;
  return clean.empty() ? "/" : clean;
}

}  // namespace

bool SetVolumeRoot(const std::string& inRealFolder) {
  std::string folder = inRealFolder;
  if (!folder.empty() && folder[0] != '/') {
    // A relative folder is read from the current folder, as every program reads one, never from "/".
    char current[PATH_MAX];
    if (getcwd(current, sizeof current) == nullptr)
      return false;
    folder = std::string(current) + "/" + folder;
  }
  Root() = folder.empty() ? std::string() : CleanPath(folder);
  if (Root() == "/")
    Root().clear();
  return true;
}

const std::string& GetVolumeRoot() { return Root(); }

std::string RealPath(const std::string& inPath) {
  const std::string clean = CleanPath(inPath);
  if (Root().empty())
    return clean;
  return clean == "/" ? Root() : Root() + clean;
}

std::string VolumePath(const std::string& inRealPath) {
  if (Root().empty())
    return inRealPath;
  if (inRealPath == Root())
    return "/";
  if (inRealPath.size() > Root().size() && inRealPath.compare(0, Root().size(), Root()) == 0 &&
      inRealPath[Root().size()] == '/')
    return inRealPath.substr(Root().size());
  return std::string();
}

}  // namespace posix
