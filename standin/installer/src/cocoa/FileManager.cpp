// Making folders inside the volume root.
#include "cocoa/FileManager.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "posix/VolumeRoot.h"

namespace cocoa {
namespace {

// Returns false so callers can write "return Fail(...)"; the errno text is only stored when
// outError is given.
bool Fail(int inErrno, std::string* outError) {
  if (outError != nullptr)
    *outError = std::strerror(inErrno);
  return false;
}

// Makes one folder; an existing folder (reached through no link) counts as made when inExistingIsMade.
bool MakeOne(const std::string& inRealPath, bool inExistingIsMade, std::string* outError) {
  if (mkdir(inRealPath.c_str(), 0755) == 0)
    return true;
  // errno is saved before lstat can overwrite it.
  const int error = errno;
  struct stat info {};
  if (error == EEXIST && inExistingIsMade && lstat(inRealPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    return true;
  // When existing folders count as made, an existing non-folder or link is reported as ENOTDIR;
  // otherwise EEXIST is reported as it is.
  return Fail(error == EEXIST && inExistingIsMade ? ENOTDIR : error, outError);
}

}  // namespace

bool CreateDirectoryAtPath(const std::string& inPath, bool inIntermediates, std::string* outError) {
  const std::string real = posix::RealPath(inPath);
  if (!inIntermediates)
    return MakeOne(real, false, outError);
  const std::string& root = posix::GetVolumeRoot();
  for (size_t slash = real.find('/', root.size() + 1); slash != std::string::npos; slash = real.find('/', slash + 1))
    if (!MakeOne(real.substr(0, slash), true, outError))
      return false;
  return MakeOne(real, true, outError);
}

}  // namespace cocoa
