// Foundation's file manager and URL resource values for items of the file system, played on POSIX: aliases are
// symbolic links, hidden items are those whose name begins with ".", the user-immutable flag is an extended
// attribute (kept in a table of this process where the file system refuses one), the creation date is the
// birth time where the file system keeps one, else the modification time. Cocoa errors carry the C library's
// description of the failure.
#pragma once

#include <cstdint>
#include <string>

namespace standin {

// A Cocoa error: its code (the Foundation file error codes below) and its localized description.
struct CocoaError {
  int64_t code = 0;
  std::string description;
};

constexpr int64_t kCocoaFileNoSuchFile = 4;
constexpr int64_t kCocoaFileReadUnknown = 256;
constexpr int64_t kCocoaFileReadNoPermission = 257;
constexpr int64_t kCocoaFileReadNoSuchFile = 260;
constexpr int64_t kCocoaFileWriteUnknown = 512;
constexpr int64_t kCocoaFileWriteNoPermission = 513;
constexpr int64_t kCocoaFileWriteFileExists = 516;
constexpr int64_t kCocoaFileWriteOutOfSpace = 640;
constexpr int64_t kCocoaFileWriteVolumeReadOnly = 642;

// The error of a failed POSIX call: its errno as a Cocoa code, described by strerror.
CocoaError MakeCocoaError(int inErrno, bool inWriting);

// The Boolean resource values of an item (of the item itself, not of a link's target).
enum class BoolResource {
  kIsDirectory,      // a folder (a link to a folder is no folder)
  kIsHidden,         // the name begins with "."
  kIsAliasFile,      // a symbolic link
  kIsUserImmutable,  // the user-immutable flag
  kIsReadable,       // the calling process may read, write or execute it
  kIsWritable,
  kIsExecutable,
  kVolumeIsReadOnly  // the volume that holds it is mounted read-only
};

// The date resource values, in seconds since 1 January 1970 UTC.
enum class DateResource { kCreationDate, kContentModificationDate };

// Whether the item at inPath exists (a link counts, whether or not its target does).
bool CheckResourceIsReachable(const std::string& inPath, CocoaError* outError);
// One resource value; false with outError when the item cannot be read.
bool GetResourceValue(const std::string& inPath, BoolResource inKey, bool& outValue, CocoaError& outError);
bool GetResourceValue(const std::string& inPath, DateResource inKey, double& outSeconds, CocoaError& outError);
// Sets or clears the user-immutable flag. As on a Mac, the item's owner may do so whatever its rights: the flag of
// an item of the caller's own that the caller may not write is changed with the owner's write right lent for the
// moment.
bool SetUserImmutable(const std::string& inPath, bool inImmutable, CocoaError& outError);

// The permission bits (mode & 07777), owner and group of an item (a link's target's, as the file manager's
// attributes give them).
bool GetPOSIXAttributes(const std::string& inPath, uint32_t& outPermissions, uint32_t& outOwner, uint32_t& outGroup,
                        CocoaError& outError);
bool SetPOSIXPermissions(const std::string& inPath, uint32_t inPermissions, CocoaError& outError);
// Stores the HFS creator and type codes of an item.
bool SetHFSCodes(const std::string& inPath, uint32_t inCreator, uint32_t inType, CocoaError& outError);
// Makes one folder (its parent must exist) with the rights 0777 before the umask; kCocoaFileWriteFileExists
// when an item of that name exists.
bool CreateDirectory(const std::string& inPath, CocoaError& outError);
// The same with the rights 0700 before the umask.
bool CreateOwnerOnlyDirectory(const std::string& inPath, CocoaError& outError);
// Removes a file or a link itself (a folder when it is empty).
bool RemoveItem(const std::string& inPath, CocoaError& outError);

// The same calls for the item inName of the open folder inFolderFD (never following a link at inName), as
// unlinkat and the flag calls relative to a descriptor play them. RemoveItemAt removes a file or a link (an
// empty folder with inFolder) and forgets its flag as RemoveItem does: 0, else the errno of the failure.
int RemoveItemAt(int inFolderFD, const char* inName, bool inFolder);
bool IsUserImmutableAt(int inFolderFD, const char* inName);
bool SetUserImmutableAt(int inFolderFD, const char* inName, bool inImmutable, CocoaError& outError);

// Autorelease pools: nested scopes of the calling thread.
void AutoreleasePoolPush();
void AutoreleasePoolPop();

}  // namespace standin
