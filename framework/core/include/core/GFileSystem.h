// GFileSystem: the framework's operations on items of the file system (as opposed to one open file's contents).
#pragma once

#include "core/GTypes.h"

class GDateTime;
class GFileType;
class GPathName;

// Static operations only; no state. Each checks its path (CheckPath), runs inside an exception context that
// names the path and forwards to the platform (PMacFileSystem). Operating-system statuses become numbered
// errors through PMacFileSystem::ThrowOSError, Cocoa errors 40275, failing POSIX calls 40074. The operations
// act on the file system directly and may race with other processes; none takes a lock.
class GFileSystem {
public:
  // Permission classes of GetPermissions and SetPermissions (a bit set).
  enum PermissionClass : u32 {
    kOwner = 1,
    kGroup = 2,
    kOthers = 4,
    kCurrentProcess = 8  // the class the calling process falls into for the item
  };

  GFileSystem() = delete;

  // Throws GSimpleException 40068 "Invalid path" when inPath is empty or relative.
  static void CheckPath(const GPathName& inPath);

  // True for a folder or an alias whose target is a folder; false for a missing item or a broken alias.
  static bool IsFolder(const GPathName& inPath);
  // True for an item that is not a folder, including a broken alias; false for a missing item.
  static bool IsFile(const GPathName& inPath);
  // The same tests answering false for an empty or relative path and for any GException.
  static bool IsFolderNoThrow(const GPathName& inPath);
  static bool IsFileNoThrow(const GPathName& inPath);
  // True when the name begins with "." or the item carries the hidden flag.
  static bool IsHidden(const GPathName& inPath);
  // True when the item is an alias; false for a missing item.
  static bool IsAlias(const GPathName& inPath);
  // outTarget becomes the item an alias leads to, or inPath itself when it is no alias; returns whether it
  // was one. A missing item throws 40064, a broken alias 40010.
  static bool ResolveAlias(const GPathName& inPath, GPathName& outTarget);
  // True when the item (after its alias is resolved) has the user-immutable flag, lies on a read-only
  // volume, or another process holds a record lock on it.
  static bool IsLocked(const GPathName& inPath);

  // The item's creation (or content modification) date in UTC, after its alias is resolved; an item that
  // cannot be reached throws GCustomException 40278.
  static void GetCreationDate(const GPathName& inPath, GDateTime& outDate);
  static void GetModificationDate(const GPathName& inPath, GDateTime& outDate);
  // The read, write and execute rights of one class (kOwner, kGroup, kOthers: the item's mode bits;
  // kCurrentProcess: what the calling process may do). Any other class gives false. Null outs are skipped.
  static void GetPermissions(const GPathName& inPath, u32 inClass, bool* outRead, bool* outWrite, bool* outExecute);
  // Sets the three rights of every class in inClasses exactly (kCurrentProcess stands for the process's own
  // class); the bits of other classes and the higher mode bits stay.
  static void SetPermissions(const GPathName& inPath, u32 inClasses, bool inRead, bool inWrite, bool inExecute);

  // Makes an empty file (its missing folders first) with read and write for owner, group and others, not
  // through the umask; the file is created atomically and never through a link. An existing file is kept
  // with its contents and gets the same rights. Returns true only when a new file was made. An existing
  // folder in its place throws 40015.
  static bool CreateFile(const GPathName& inPath);
  // Makes a folder with its missing parents, each with read, write and execute for all, not through the
  // umask; an existing folder gets the same rights. "/" does nothing. Returns true only when a new folder
  // was made. A file in its place throws 40015.
  static bool CreateFolder(const GPathName& inPath);
  // CreateFile; with inType, the HFS creator and type codes are set from it, and with inSetExtension the
  // path's extension is first replaced by the type's (ioPath changes).
  static bool CreateTypedFile(GPathName& ioPath, const GFileType* inType, bool inSetExtension);

  // Removes a file or an alias (unlocking a user-immutable one first, locking it again when the removal
  // fails). False for a missing item; a folder throws GSimpleException 40032; a failed removal 40064.
  static bool DeleteFile(const GPathName& inPath);
  // False for a relative path; else DeleteFile, true when it threw no GException, false when it did.
  static bool DeleteFileNoThrow(const GPathName& inPath);
};
