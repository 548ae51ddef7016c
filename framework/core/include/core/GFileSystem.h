// GFileSystem: the framework's operations on items of the file system (as opposed to one open file's contents).
#pragma once

#include "core/GSpecialFolderID.h"
#include "core/GTypes.h"

class GBuffer;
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

  // Makes an empty file (its missing folders first) with the rights the umask leaves of read and write for
  // owner, group and others; the file is created atomically and never through a link. An existing file is kept
  // as it is, contents and rights. Returns true only when a new file was made. An existing folder in its place
  // throws 40015.
  static bool CreateFile(const GPathName& inPath);
  // Makes a folder with its missing parents, each with the rights the umask leaves of read, write and execute
  // for all; an existing folder keeps its rights. "/" does nothing. Returns true only when a new folder was
  // made. A file in its place throws 40015.
  static bool CreateFolder(const GPathName& inPath);
  // For the folders and files that only their user may use (preferences): CreateFile and CreateFolder, but the
  // new item gets exactly read and write (and execute, for a folder) for its owner alone, whatever the umask;
  // missing parents are made as CreateFolder makes them. An existing item is checked by CheckOwnItem. A folder
  // that cannot be made, or that this user cannot write, throws GCustomException 40295 with the system's
  // reason. Returns true only when a new item was made.
  static bool CreateOwnerOnlyFile(const GPathName& inPath);
  static bool CreateOwnerOnlyFolder(const GPathName& inPath);
  // The check before anything is read, written or followed in a folder that only its user may use: nothing for
  // a missing item. An item (or a link, or what the link leads to) of another user throws GCustomException 40290
  // naming that user, in the context of the item that belongs to them; an item of the user's own that group or
  // others may use becomes the owner's alone, and one that others may write and that cannot be changed throws
  // 40291. Nothing of another user's is changed. A failing system call throws PUNIXSystemException.
  static void CheckOwnItem(const GPathName& inPath);
  // Reads a whole small file that only its owner may change: it must be a regular file (after links) of the
  // user running this program (or, with inRootMayOwn, of root), that group and others may not write, of at most
  // inLimit bytes. Otherwise it is left unread: 40293 for no regular file, 40290 for another user's, 40291 for
  // one others may write, 40294 for a larger one; a file that cannot be opened or read throws
  // PUNIXSystemException. The checks are made on the opened file, so what is read is what was checked.
  static void ReadOwnFile(const GPathName& inPath, u32 inLimit, bool inRootMayOwn, GBuffer& outBytes);
  // CreateFile; with inType, the HFS creator and type codes are set from it, and with inSetExtension the
  // path's extension is first replaced by the type's (ioPath changes).
  static bool CreateTypedFile(GPathName& ioPath, const GFileType* inType, bool inSetExtension);

  // The check for decisions that something may be written or deleted only inside a folder: true when inItem
  // lies below inFolder (never the folder itself). Both are compared byte for byte in their native form after
  // every link in them has been resolved, so that neither case, nor text that does not decode, nor a link can
  // make an outside item pass; the part of inItem that does not exist yet is taken as written and may not
  // hold "." or "..". False for an empty or relative path, a folder that cannot be reached, an existing part of
  // inItem that cannot be resolved (a broken link, a loop, no access) and any other failure; never throws.
  static bool IsInsideFolder(const GPathName& inItem, const GPathName& inFolder);

  // Removes a file or an alias (unlocking a user-immutable one first, locking it again when the removal
  // fails). False for a missing item; a folder throws GSimpleException 40032; a failed removal 40064.
  static bool DeleteFile(const GPathName& inPath);
  // False for a relative path; else DeleteFile, true when it threw no GException, false when it did.
  static bool DeleteFileNoThrow(const GPathName& inPath);

  // Removes a folder after its contents (DeleteFolderContents); an alias to a folder is removed alone unless
  // inDescendKinds has 4, else with its target. False when the item is no folder. Kinds as in
  // GFileSystemIterator; links inside the tree are removed, never followed out of it.
  static bool DeleteFolder(const GPathName& inFolder, u32 inDeleteKinds, u32 inDescendKinds);
  // False for a relative path; else DeleteFolder, true when it threw no GException, false when it did.
  static bool DeleteFolderNoThrow(const GPathName& inFolder, u32 inDeleteKinds, u32 inDescendKinds);
  // Deletes the items of inFolder of the delete kinds, descending into the sub-folders of the descend kinds; a
  // ".DS_Store" always goes. True when the folder was emptied. Items that vanish meanwhile are skipped. Each
  // item is reached through the folder it was listed in, never by its path again, so that a folder swapped
  // for a link meanwhile is left alone and nothing outside the tree is deleted.
  static bool DeleteFolderContents(const GPathName& inFolder, u32 inDeleteKinds, u32 inDescendKinds);
  // Copies a file or a folder with its contents to inDestination (making its missing folders); the copy keeps
  // the source's dates and is writable. An existing file at the destination throws GSimpleException 40015
  // without inOverwrite and is deleted with it. Without inResolveAliases an alias is copied as an alias with
  // the same link text; with it, the alias's target is copied (and an alias at the destination is followed).
  static void Copy(const GPathName& inSource, const GPathName& inDestination, bool inOverwrite, bool inResolveAliases);

  // Makes a new file named after inTemplate (a run of "X" in the name becomes digits, at most nine; without
  // one, five are added before the extension) in the template's folder, which is made when missing. The digits
  // come from a counter of each kind that starts at random and counts up. The file is created atomically; an
  // existing item of a tried name is left as it is. outPath names the file made. GSimpleException 40063, with
  // outPath cleared, when no name was free; 40068 for an empty or relative template.
  static void CreateUniqueFile(const GPathName& inTemplate, GPathName& outPath, const GFileType* inType,
                               bool inSetExtension);
  // The same for a folder (five digits are added at the end of the name when it has no "X").
  static void CreateUniqueFolder(const GPathName& inTemplate, GPathName& outPath);
  static void CreateUnique(const GPathName& inTemplate, bool inIsFile, GPathName& outPath, const GFileType* inType,
                           bool inSetExtension);

  // The path of a special folder, computed on first use and kept until ClearSpecialFolders; the empty path
  // when the id has no value. Errors of the computation pass out and leave nothing kept.
  static GPathName GetSpecialFolder(GSpecialFolderID inID);
  // Computes the path of a built-in id (the empty path for any other) and keeps it, replacing a kept value.
  static void ResolveSpecialFolder(GSpecialFolderID inID);
  // Keeps inPath for inID, replacing any value; the folder is not checked.
  static void SetSpecialFolder(GSpecialFolderID inID, const GPathName& inPath);
  // Forgets every kept value.
  static void ClearSpecialFolders();
  // The bundle of the module with the platform's bundle identifier, else the file that holds this module's
  // code, else the application (GetApplicationPath).
  static void GetModuleBundlePath(GPathName& outPath);
  // /tmp/VorlundDebug (the folder is not checked or made).
  static void GetDebugFolder(GPathName& outPath);
};
