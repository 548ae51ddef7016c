// The POSIX calls of the panes, on paths mapped into the volume root.
#include "posix/FileCalls.h"

#include <unistd.h>

#include <string>

#include "posix/VolumeRoot.h"

namespace posix {

int unlink(const char* inPath) { return ::unlink(RealPath(inPath).c_str()); }

int symlink(const char* inTarget, const char* inLinkPath) { return ::symlink(inTarget, RealPath(inLinkPath).c_str()); }

int lstat(const char* inPath, struct stat* outInfo) { return ::lstat(RealPath(inPath).c_str(), outInfo); }

int stat(const char* inPath, struct stat* outInfo) { return ::stat(RealPath(inPath).c_str(), outInfo); }

}  // namespace posix
