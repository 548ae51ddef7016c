// PMacFileSystem: the macOS file system services behind GFileSystem (Foundation's file manager, URL resource
// values and the POSIX calls).
#pragma once

#include "core/GArray.h"
#include "core/GTypes.h"
#include "platform/PMacFileSystemIteratorImp.h"

class GBuffer;
class GDateTime;
class GPathName;
class GString;
struct NSError;

// Static operations of the platform layer; no state. They work on native (POSIX) paths and
// report with the classic statuses below, which ThrowOSError turns into numbered errors. GFileSystem runs each
// inside an exception context naming the path and an autorelease pool, so they may be called from threads
// without a pool of their own.
class PMacFileSystem {
public:
  // Statuses between the operations.
  static constexpr i32 kNoErr = 0;
  static constexpr i32 kCannotReach = -5000;  // missing, no access, or a removal failed
  static constexpr i32 kNotFound = -43;       // an alias whose target cannot be found, or an item that is gone
  static constexpr i32 kExists = -48;         // an item of that name exists already
  static constexpr i32 kCreateFailed = -36;   // making a new file failed
  static constexpr i32 kNoSuchVolume = -35;

  // Lock states of an item.
  static constexpr i32 kUnlocked = 1;
  static constexpr i32 kUserImmutable = 2;
  static constexpr i32 kReadOnlyVolume = 4;

  PMacFileSystem() = delete;

  static void PushAutoreleasePool();
  static void PopAutoreleasePool();

  // kCannotReach when the item cannot be reached (nothing set). Otherwise outResolved is the path, or for an
  // alias its target's path (kNotFound when the alias is broken); *outWasAlias (when not null) says whether
  // it was an alias.
  static i32 ResolveAliasStatus(const GPathName& inPath, GPathName& outResolved, bool* outWasAlias);
  // kNotFound when the item cannot be reached (ioIsFolder untouched), else kNoErr with its directory flag.
  static i32 GetIsFolder(const GPathName& inPath, bool& ioIsFolder);
  // The directory flag of an item; GCustomException 40281 when it does not exist.
  static bool IsExistingFolder(const GPathName& inPath);
  // Whether the item (not following a final alias) can be reached.
  static bool IsReachable(const GPathName& inPath);

  static bool IsFolder(const GPathName& inPath);
  static bool IsFile(const GPathName& inPath);
  static bool IsHidden(const GPathName& inPath);
  // The alias-file flag; false for a missing item.
  static bool IsAlias(const GPathName& inPath);
  static bool IsLocked(const GPathName& inPath);
  // kUserImmutable, kReadOnlyVolume or kUnlocked, in that order of precedence.
  static i32 GetLockState(const GPathName& inPath);
  // The user-immutable flag of the item itself.
  static bool IsUserImmutable(const GPathName& inPath);
  static void SetUserImmutable(const GPathName& inPath, bool inImmutable);

  // The creation date (inCreation) or the content modification date of the item after its alias.
  static void GetDate(const GPathName& inPath, bool inCreation, GDateTime& outDate);
  static void GetPermissions(const GPathName& inPath, u32 inClass, bool* outRead, bool* outWrite, bool* outExecute);
  static void SetPOSIXPermissions(const GPathName& inPath, u32 inClasses, bool inRead, bool inWrite, bool inExecute);
  // The class (1 owner, 2 group, 4 others) of the calling process for an item of that owner and group.
  static u32 GetUserClass(u32 inOwner, u32 inGroup);

  static bool CreateFile(const GPathName& inPath);
  static bool CreateFolder(const GPathName& inPath);
  // Makes a new file or folder in an existing folder, atomically and never through a link: with the rights the
  // umask leaves of rw-rw-rw- and rwxrwxrwx, or with inOwnerOnly exactly rw------- and rwx------ whatever the
  // umask. False when an item of that name exists; that item is left as it is. Other failures throw (40003 for
  // a file, 40275 for a folder).
  static bool CreateNewItem(const GPathName& inPath, bool inIsFolder, bool inOwnerOnly = false);
  // GFileSystem::CreateOwnerOnlyFile and CreateOwnerOnlyFolder.
  static bool CreateOwnerOnlyItem(const GPathName& inPath, bool inIsFolder);
  // GFileSystem::CheckOwnItem.
  static void CheckOwnItem(const GPathName& inPath);
  // GFileSystem::ReadOwnFile.
  static void ReadOwnFile(const GPathName& inPath, u32 inLimit, bool inRootMayOwn, GBuffer& outBytes);
  // Writes the HFS creator and type codes of the item.
  static void SetTypeAndCreator(const GPathName& inPath, u32 inCreator, u32 inType);
  static bool DeleteFile(const GPathName& inPath);
  // Removes a file or an alias itself: kNoErr, kNotFound when it is gone, kCannotReach when it cannot be
  // removed.
  static i32 RemoveItem(const GPathName& inPath);

  // inWritable false: the owner's write right goes and the item becomes user-immutable; true undoes both.
  static void SetWritable(const GPathName& inPath, bool inWritable);

  // The steps of a save that replaces a file (PMacFileSystemSave.cpp).
  //
  // The file that a save of inPath writes: the item at the end of the chain of symbolic links that inPath is (a
  // link's relative text read from the link's own folder), inPath itself when it is no link, in a folder of its
  // canonical form. A link that leads nowhere gives the missing item it names. More links than the system
  // follows throw PUNIXSystemException (ELOOP).
  static GPathName GetLinkedFile(const GPathName& inPath);
  // Makes a new empty file beside inFile that only its owner may read and write, named after inFile, this
  // process's id and a unique ending ("<name>.<pid>-XXXXXX.tmp"), atomically and never through a link; outPath
  // names it. A failure throws PUNIXSystemException.
  static void CreateTemporaryFileBeside(const GPathName& inFile, GPathName& outPath);
  // Removes the temporary files that CreateTemporaryFileBeside made beside inFile for processes that no longer
  // run; those of a running process, whoever it is, and of this one stay. Failures leave the files.
  static void RemoveStaleTemporaryFiles(const GPathName& inFile);
  // Gives the file inFile a second name beside it before a save replaces it, "<name>.unread", else
  // "<name>.unread-2" and on to "-99", as a hard link (moved there where the file system has none); outKept
  // names it. False, with outKept cleared, when there is no file. An item that is no regular file throws
  // 40280, no free name 40063, another failure PUNIXSystemException.
  static bool KeepFileBeside(const GPathName& inFile, GPathName& outKept);
  // Puts inReplacement in the place of inTarget in one step (a rename), giving it inTarget's permissions when
  // inTarget exists, with read and write for the owner added. An inTarget that is no regular file (a folder, a FIFO, a
  // device, a link) is left as it is: GCustomException 40280; a failing call throws PUNIXSystemException and leaves
  // inTarget as it was.
  static void ReplaceItem(const GPathName& inTarget, const GPathName& inReplacement);

  // Nothing for kNoErr; the statuses of the status table throw GSimpleException with their message id, any
  // other status GException 2450.
  static void ThrowOSError(i32 inStatus);
  // Nothing for null; else GCustomException 40275 with the error's description.
  static void ThrowNSError(const NSError* inError);
  // GCustomException inCode, with inText as its message when it is not empty.
  [[noreturn]] static void ThrowError(u32 inCode, const GString& inText);
  // The message id of a status (0 for kNoErr, 2450 for a status outside the table).
  static u32 GetStatusMessageID(i32 inStatus);

  // Search domains and folder types of FindSpecialFolder.
  static constexpr i16 kUserDomain = -32763;
  static constexpr i16 kLocalDomain = -32765;

  // Removes a folder with everything in it, never following a link inside it (a link is removed, its target
  // kept); an alias is removed alone. False when it is missing or could not be removed (kCannotReach,
  // kNotFound); a file throws 40044; other failures throw, with the user-immutable flag set again.
  static bool DeleteFolderTree(const GPathName& inFolder);
  // GFileSystem::DeleteFolderContents, relative to open folder descriptors: every item is looked at and
  // removed through the folder it was listed in, so that nothing outside the tree is reached even when a
  // folder is swapped for a link meanwhile (such an item is left). A folder (or the target of an alias) that
  // cannot be reached or read counts as emptied. Deep trees hold a bounded number of descriptors.
  static bool DeleteFolderContents(const GPathName& inFolder, u32 inDeleteKinds, u32 inDescendKinds);
  // Makes inLink a symbolic link to inTarget, inside the context 40078 "Creating Alias %1 to %2". An existing
  // file at inLink throws 40015; a failing symlink PUNIXSystemException.
  static void CreateSymbolicLink(const GPathName& inLink, const GPathName& inTarget);
  // Copies a file, link or folder tree; the copy loses the user-immutable flag and gets the source's dates
  // (the modification date; the creation date cannot be set here). Failures throw 40275.
  static void CopyItem(const GPathName& inSource, const GPathName& inDestination);
  // Whether the item itself is an alias file (a symbolic link).
  static bool IsAliasFile(const GPathName& inPath);
  // The text stored in a symbolic link; empty when it is none or cannot be read.
  static GString ReadLinkText(const GPathName& inPath);
  // Whether inItem lies below inFolder (see GFileSystem::IsInsideFolder): the native bytes of both after every
  // link is resolved (realpath), the part of inItem that does not exist yet taken as written.
  static bool IsInsideFolder(const GPathName& inItem, const GPathName& inFolder);
  // The item a link leads to (see GFileSystem::Copy): the reachable target, else the link text (relative to the
  // link's folder); the path itself when it cannot be reached or leads nowhere.
  static GPathName GetLinkTarget(const GPathName& inPath);

  // The folder of a type (a big-endian four-character code: 'apps', 'asup', 'cusr', 'desk', 'docs', 'macs',
  // 'pref', 'temp', 'trsh') in a domain, made when missing with inCreate. GCustomException 40276 for another
  // domain, 40277 for another type, 40275 when the folder cannot be found or made.
  static void FindSpecialFolder(i16 inDomain, u32 inType, GPathName& outPath, bool inCreate);
  // "/tmp".
  static void GetTemporaryFolder(GPathName& outPath);
  // True for a folder (after its alias) named *.app, *.bundle, *.pkg or *.mpkg, marked as a package, or
  // holding a file Contents/PkgInfo.
  static bool IsPackage(const GPathName& inPath);
  // The main executable, or the main bundle when that is a package.
  static void GetApplicationPath(GPathName& outPath);
  // The folder of the loaded bundle with that identifier (UTF-8 bytes); false when none is loaded.
  static bool GetBundlePath(const GBuffer& inIdentifier, GPathName& outPath);
  // The file that holds the code at inAddress (a module or the executable); false when the system cannot say.
  static bool GetCodeFilePath(const void* inAddress, GPathName& outPath);
  // The resource folder of the module's bundle (the main bundle when the platform holds no bundle identifier).
  static void GetResourcesFolder(GPathName& outPath);
};
