// The File Manager's catalog calls for the Finder information of an item, and the URLs and file references that
// lead to them. The Finder information lives in the item's extended attribute "user.com.apple.FinderInfo":
//
//   offset  size  field (big-endian on disk, host order in FSCatalogInfo)
//   0       8     file type and creator (files) or window bounds (folders)
//   8       2     Finder flags (kIsInvisible 0x4000, ...)
//   10      4     location in the window
//   14      2     reserved
//   16      16    extended Finder information, kept as it is
//
// An item without the attribute has all 32 bytes zero. Paths are read inside the volume root
// (posix/VolumeRoot.h); links are not followed, so an item is always the one its path names.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace carbon {

using OSErr = int16_t;
constexpr OSErr noErr = 0;
constexpr OSErr ioErr = -36;
constexpr OSErr fnfErr = -43;
constexpr OSErr paramErr = -50;
constexpr OSErr afpAccessDenied = -5000;

constexpr uint16_t kIsInvisible = 0x4000;

// The name of the extended attribute that holds the 32 bytes.
extern const char kFinderInfoAttribute[];

using CFURLPathStyle = int;
constexpr CFURLPathStyle kCFURLPOSIXPathStyle = 0;

// A file URL: a path and whether it names a folder.
struct CFURL {
  std::string mPath;
  bool mIsDirectory = false;
};
using CFURLRef = std::shared_ptr<const CFURL>;

// CFURLCreateWithFileSystemPath: null for an empty path or a path style other than POSIX.
CFURLRef CFURLCreateWithFileSystemPath(const std::string& inPath, CFURLPathStyle inStyle, bool inIsDirectory);

// A reference to an existing item.
struct FSRef {
  std::string mPath;
};

// CFURLGetFSRef: false when the URL is null or names no item.
bool CFURLGetFSRef(const CFURLRef& inURL, FSRef* outRef);

using FSCatalogInfoBitmap = uint32_t;
constexpr FSCatalogInfoBitmap kFSCatInfoFinderInfo = 0x00000800;
constexpr FSCatalogInfoBitmap kFSCatInfoFinderXInfo = 0x00001000;

// The Finder information of files and folders alike.
struct FinderInfo {
  uint8_t typeOrBounds[8] = {};
  uint16_t finderFlags = 0;
  int16_t locationV = 0;
  int16_t locationH = 0;
  uint16_t reservedField = 0;
};

struct FSCatalogInfo {
  FinderInfo finderInfo;
  uint8_t extFinderInfo[16] = {};
};

// FSGetCatalogInfo: the Finder information of the item (the bitmap must ask for kFSCatInfoFinderInfo or
// kFSCatInfoFinderXInfo, else paramErr); fnfErr when the item is gone, another error number when the attribute
// cannot be read.
OSErr FSGetCatalogInfo(const FSRef* inRef, FSCatalogInfoBitmap inWhichInfo, FSCatalogInfo* outInfo);
// FSSetCatalogInfo: writes the Finder information that the bitmap names, keeping the rest of the 32 bytes;
// afpAccessDenied when the item or its file system refuses the attribute.
OSErr FSSetCatalogInfo(const FSRef* inRef, FSCatalogInfoBitmap inWhichInfo, const FSCatalogInfo* inInfo);

// The catalog calls whose failure a test can bring about.
enum class CatalogCall { kGet, kSet };
// The next call of that kind returns inError without touching the item (noErr withdraws it): for the failure
// paths of callers that no file system state brings about here (a root process reads every attribute).
void FailNextCatalogCallForTesting(CatalogCall inCall, OSErr inError);

}  // namespace carbon
