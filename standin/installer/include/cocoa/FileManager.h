// The file manager's creation of folders, inside the volume root (posix/VolumeRoot.h).
#pragma once

#include <string>

namespace cocoa {

// createDirectoryAtPath:withIntermediateDirectories:attributes:error: makes the folder (and, with
// inIntermediates, the missing folders above it) with the rights 0755. True also when a folder is there already
// and inIntermediates is set; false, with the system's description in outError, when an item that is no folder
// is in the way or a folder cannot be made.
bool CreateDirectoryAtPath(const std::string& inPath, bool inIntermediates, std::string* outError = nullptr);

}  // namespace cocoa
