// The message codes of the framework's error table, by name: every throw site and the table of English texts
// (GException::RegisterErrorStrings) use these. The codes that the Printer Processor link throws are in
// GIPCErrorCodes.h.
#pragma once

#include "core/GTypes.h"

namespace GError {

// General (2450-2464).
constexpr u32 kGeneral = 2450;
constexpr u32 kOutOfMemory = 2451;
constexpr u32 kInvalidDataToDecode = 2452;
constexpr u32 kUnexpectedEndOfData = 2453;
constexpr u32 kReadFromFileFailed = 2454;
constexpr u32 kZLibFailed = 2455;
constexpr u32 kJPEGFailed = 2456;
constexpr u32 kPNGFilterTag = 2457;
constexpr u32 kTIFFFailed = 2458;
constexpr u32 kCanceled = 2459;
constexpr u32 kStreamFileOpenFailed = 2460;
constexpr u32 kJasperFailed = 2461;
constexpr u32 kInvalidDataToEncode = 2462;
constexpr u32 kAESKeyLength = 2463;
constexpr u32 kWriteToFileFailed = 2464;

// File system (40000-40074).
constexpr u32 kDirectoryFull = 40000;
constexpr u32 kDiskFull = 40001;
constexpr u32 kVolumeNotFound = 40002;
constexpr u32 kIOError = 40003;
constexpr u32 kBadName = 40004;
constexpr u32 kFileNotOpen = 40005;
constexpr u32 kEndOfFile = 40006;
constexpr u32 kBeforeStartOfFile = 40007;
constexpr u32 kMemoryFull = 40008;
constexpr u32 kTooManyFilesOpen = 40009;
constexpr u32 kNotFound = 40010;
constexpr u32 kVolumeLockedByHardware = 40011;
constexpr u32 kFileLocked = 40012;
constexpr u32 kVolumeLockedBySoftware = 40013;
constexpr u32 kBusy = 40014;
constexpr u32 kExists = 40015;
constexpr u32 kOpenForWriting = 40016;
constexpr u32 kInvalidParameter = 40017;
constexpr u32 kInvalidReferenceNumber = 40018;
constexpr u32 kVolumeOffline = 40019;
constexpr u32 kLockedForWriting = 40020;
constexpr u32 kNoSuchDrive = 40021;
constexpr u32 kNotAMacintoshDisk = 40022;
constexpr u32 kRenameFailed = 40023;
constexpr u32 kWriteNotPermitted = 40024;
constexpr u32 kDirectoryNotFound = 40025;
constexpr u32 kBadMove = 40026;
constexpr u32 kNotAnHFSVolume = 40027;
constexpr u32 kInternalFileSystemError = 40028;
constexpr u32 kDriverDisconnected = 40029;
constexpr u32 kFileIDNotFound = 40030;
constexpr u32 kFileIDExists = 40031;
constexpr u32 kIsDirectory = 40032;
constexpr u32 kDifferentVolumes = 40033;
constexpr u32 kCatalogChanged = 40034;
constexpr u32 kExchangeWithItself = 40035;
constexpr u32 kPositionTooLarge = 40036;
constexpr u32 kTooLargeForSystem = 40037;
constexpr u32 kInvalidFSRef = 40038;
constexpr u32 kInvalidForkName = 40039;
constexpr u32 kNullBuffer = 40040;
constexpr u32 kInvalidForkReference = 40041;
constexpr u32 kInvalidInfoBitmap = 40042;
constexpr u32 kNullCatalogInfo = 40043;
constexpr u32 kNotAFolder = 40044;
constexpr u32 kForkNotFound = 40045;
constexpr u32 kNameTooLong = 40046;
constexpr u32 kNameMissing = 40047;
constexpr u32 kForkExists = 40048;
constexpr u32 kInvalidIteratorFlags = 40049;
constexpr u32 kInvalidIterator = 40050;
constexpr u32 kIteratorNotSupported = 40051;
constexpr u32 kUnknown = 40052;
constexpr u32 kNotAnApplication = 40053;
constexpr u32 kDataNotAvailable = 40054;
constexpr u32 kNoMatchingApplication = 40055;
constexpr u32 kBadlyStructuredData = 40056;
constexpr u32 kLaunchInProgress = 40057;
constexpr u32 kLaunchServerUnreachable = 40058;
constexpr u32 kExtensionCannotBeHidden = 40059;
constexpr u32 kApplicationVersionNotFound = 40060;
constexpr u32 kPackageRootNotFound = 40061;
constexpr u32 kFrameworkRootNotFound = 40062;
constexpr u32 kUniqueNameFailed = 40063;
constexpr u32 kNoAccess = 40064;
constexpr u32 kDestinationExists = 40065;
constexpr u32 kPathNotRelative = 40066;
constexpr u32 kPathNotAbsolute = 40067;
constexpr u32 kInvalidPath = 40068;
constexpr u32 kApplicationRootNotFound = 40069;
constexpr u32 kBundleNotFound = 40070;
constexpr u32 kWin32HResult = 40071;
constexpr u32 kWin32Shell = 40072;
constexpr u32 kWin32System = 40073;
constexpr u32 kUNIXSystem = 40074;

// Operations on two paths, the texts of exception contexts (40075-40079).
constexpr u32 kMovingContext = 40075;
constexpr u32 kCopyingContext = 40076;
constexpr u32 kCopyingPermissionsContext = 40077;
constexpr u32 kCreatingAliasContext = 40078;
constexpr u32 kOpeningInApplicationContext = 40079;

// Paths and locks (40090-40094).
constexpr u32 kURLPath = 40090;
constexpr u32 kFilesNotLocked = 40091;
constexpr u32 kCouldNotLock = 40092;
constexpr u32 kLockFileInUse = 40093;
constexpr u32 kCreatedByAnotherUser = 40094;

// Applications (40100-40106).
constexpr u32 kApplicationNotOpened = 40100;
constexpr u32 kNoProcessNumber = 40101;
constexpr u32 kAppleEventNotBuilt = 40102;
constexpr u32 kAppleEventNotSent = 40103;
constexpr u32 kLaunchFailed = 40104;
constexpr u32 kApplicationError = 40105;
constexpr u32 kCommandFailed = 40106;

// Mutexes and events (40200-40207).
constexpr u32 kMutexNotCreated = 40200;
constexpr u32 kMutexIdentifier = 40201;
constexpr u32 kMutexLock = 40202;
constexpr u32 kMutexUnlock = 40203;
constexpr u32 kMutexInit = 40204;
constexpr u32 kEventNotCreated = 40205;
constexpr u32 kEventNotSet = 40206;
constexpr u32 kEventNotReleased = 40207;

// Loading and threads (40250-40256).
constexpr u32 kBundleNotLoaded = 40250;
constexpr u32 kMethodNotLoaded = 40251;
constexpr u32 kVariableNotLoaded = 40252;
constexpr u32 kThreadResources = 40253;
constexpr u32 kThreadAttributes = 40254;
constexpr u32 kThreadPermission = 40255;
constexpr u32 kThreadNotCreated = 40256;

// Other (40270-40282, 40290-40295).
constexpr u32 kRandomGeneratorInitialised = 40270;
constexpr u32 kCocoa = 40275;
constexpr u32 kBadSearchDomain = 40276;
constexpr u32 kBadFolderType = 40277;
constexpr u32 kNoDate = 40278;
constexpr u32 kNoAttributes = 40279;
constexpr u32 kCannotCreate = 40280;
constexpr u32 kNoSuchFile = 40281;
// The notice that a preferences file that could not be read whole was kept beside the new one.
constexpr u32 kPrefsFileKept = 40282;
// An item of another user where only the user's own may be: it is left as it is and not used.
constexpr u32 kOtherUsersItem = 40290;
// An item that users other than its owner may write, where only the user's own may be.
constexpr u32 kWritableByOthers = 40291;
// HOME holds a relative path.
constexpr u32 kHomeNotAbsolute = 40292;
// Something other than a regular file where a file is read.
constexpr u32 kNotRegularFile = 40293;
// A file larger than its reader takes.
constexpr u32 kFileTooLarge = 40294;
// A preferences folder that cannot be made or written.
constexpr u32 kPrefsFolderNotWritable = 40295;

}  // namespace GError
