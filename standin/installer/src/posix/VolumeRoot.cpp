// The root folder that the Installer's paths are read in.
#include "posix/VolumeRoot.h"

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

void SetVolumeRoot(const std::string& inRealFolder) {
  Root() = inRealFolder.empty() ? std::string() : CleanPath(inRealFolder);
  if (Root() == "/")
    Root().clear();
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
