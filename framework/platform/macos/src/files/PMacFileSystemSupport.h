// Helpers of the file system services: Cocoa error objects and the native form of paths.
#pragma once

#include <string>

#include "core/GPathName.h"
#include "core/GString.h"
#include "core/GUTF8Encoding.h"
#include "core/GUTF8Text.h"
#include "platform/PMacFileSystem.h"
#include "standin/FileAttributes.h"

// A Cocoa error object, as the file manager reports it.
struct NSError {
  standin::CocoaError mError;
};

namespace pmacfs {

// The UTF-8 bytes of the path's POSIX form, the form the file manager is given; empty for the empty path.
inline std::string MakeNativeString(const GPathName& inPath) { return GUTF8Text::ToUtf8(inPath.GetPOSIXPath()); }

// The path of a native (UTF-8) text.
inline GPathName MakePathName(const std::string& inNative) {
  GPathName path;
  if (!inNative.empty())
    path.SetNativePath(GString(inNative.data(), static_cast<i32>(inNative.size()), GUTF8Encoding::GetInstance(), true));
  return path;
}

// Throws GCustomException 40275 with the error's description (ThrowNSError of the error object).
inline void ThrowCocoa(const standin::CocoaError& inError) {
  const NSError error{inError};
  PMacFileSystem::ThrowNSError(&error);
}

// The text of the symbolic link at inNative, byte for byte, however long; false with errno set when readlink fails
// (no link there among others).
bool ReadLinkBytes(const std::string& inNative, std::string& outText);

// How many folders of a chain being walked or emptied may hold a descriptor: a quarter of the limit of open
// files, at most 64, at least one. Deeper folders give theirs back.
unsigned HeldFolderLimit();

// Removes a file or an alias itself, clearing its user-immutable flag first: true when removed, false when it
// was gone; a failed removal sets the flag again and throws 40064.
bool RemoveUnlocked(const GPathName& inPath);

}  // namespace pmacfs
