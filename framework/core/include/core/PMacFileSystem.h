// PMacFileSystem: the macOS file system services behind GFileSystem (Foundation's file manager, URL resource
// values and the POSIX calls).
#pragma once

#include "core/GTypes.h"

class GDateTime;
class GPathName;
class GString;
struct NSError;

// Static operations of the platform layer (gplatform); no state. They work on native (POSIX) paths and
// report with the classic statuses below, which ThrowOSError turns into numbered errors. Each runs inside an
// autorelease pool of its own, so it may be called from threads without one.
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
  // Writes the HFS creator and type codes of the item.
  static void SetTypeAndCreator(const GPathName& inPath, u32 inCreator, u32 inType);
  static bool DeleteFile(const GPathName& inPath);
  // Removes a file or an alias itself: kNoErr, kNotFound when it is gone, kCannotReach when it cannot be
  // removed.
  static i32 RemoveItem(const GPathName& inPath);

  // inWritable false: the owner's write right goes and the item becomes user-immutable; true undoes both.
  static void SetWritable(const GPathName& inPath, bool inWritable);

  // Nothing for kNoErr; the statuses of the status table throw GSimpleException with their message id, any
  // other status GException 2450.
  static void ThrowOSError(i32 inStatus);
  // Nothing for null; else GCustomException 40275 with the error's description.
  static void ThrowNSError(const NSError* inError);
  // GCustomException inCode, with inText as its message when it is not empty.
  [[noreturn]] static void ThrowError(u32 inCode, const GString& inText);
  // The message id of a status (0 for kNoErr, 2450 for a status outside the table).
  static u32 GetStatusMessageID(i32 inStatus);
};
