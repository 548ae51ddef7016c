// The POSIX calls of the Installer's panes on paths inside the volume root (posix/VolumeRoot.h): the same
// results and errno as the system's calls on the mapped paths.
#pragma once

#include <sys/stat.h>

namespace posix {

// unlink(2) of the item that inPath names inside the root.
int unlink(const char* inPath);
// symlink(2): makes the link inLinkPath (inside the root) whose text is inTarget, unchanged: an absolute target
// names a path inside the root, as it does for whoever reads the link on the target volume.
int symlink(const char* inTarget, const char* inLinkPath);
// lstat(2) of the item itself (a link is not followed).
int lstat(const char* inPath, struct stat* outInfo);
// stat(2) of the item the path leads to: links on the way and at its end are followed, by the system, as it
// reads their texts.
int stat(const char* inPath, struct stat* outInfo);

}  // namespace posix
