// The Finder information of items as an extended attribute.
#include "carbon/FileCatalog.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "posix/VolumeRoot.h"

namespace carbon {

// The name of the extended attribute that holds an item's 32 bytes; "user." is the Linux namespace
// for attributes that ordinary users may set.
const char kFinderInfoAttribute[] = "user.com.apple.FinderInfo";

namespace {

// Bytes 0–15 carry finderInfo and bytes 16–31 carry extFinderInfo, as FSGetCatalogInfo and
// FSSetCatalogInfo lay them out.
constexpr size_t kAttributeSize = 32;

// The failures the next get and set calls give, noErr for none.
std::atomic<OSErr> sFailNextGet{noErr};
// Each value is swapped back to noErr by the call that takes it, so one stored failure hits
// exactly one call.
std::atomic<OSErr> sFailNextSet{noErr};

// A missing item or a non-folder in the path gives fnfErr; permission, unsupported-attribute and
// read-only errors give afpAccessDenied; every other errno gives ioErr.
OSErr ErrorOf(int inErrno) {
  switch (inErrno) {
    case ENOENT:
    case ENOTDIR:
      return fnfErr;
    case EACCES:
    case EPERM:
    case ENOTSUP:
    case EROFS:
      return afpAccessDenied;
    default:
      return ioErr;
  }
}

uint16_t ReadBig16(const uint8_t* inBytes) { return static_cast<uint16_t>(inBytes[0] << 8 | inBytes[1]); }

void WriteBig16(uint8_t* outBytes, uint16_t inValue) {
  outBytes[0] = static_cast<uint8_t>(inValue >> 8);
  outBytes[1] = static_cast<uint8_t>(inValue);
}

// The 32 bytes of the item; all zero when it has no attribute.
OSErr ReadAttribute(const std::string& inRealPath, uint8_t (&outBytes)[kAttributeSize]) {
  // Zeroing first makes a missing attribute read as 32 zero bytes, and a short one keeps its tail
  // zero.
  std::memset(outBytes, 0, kAttributeSize);
  struct stat info {};
  // The item itself must exist, and a link is not followed; otherwise the errno is mapped to an
  // OSErr.
  if (lstat(inRealPath.c_str(), &info) != 0)
    return ErrorOf(errno);
  const ssize_t got = lgetxattr(inRealPath.c_str(), kFinderInfoAttribute, outBytes, kAttributeSize);
  // A 20-byte attribute leaves bytes 20–31 zero. A missing attribute (ENODATA) or a file system
  // without user attributes (ENOTSUP) counts as success with all zeros.
  if (got >= 0 || errno == ENODATA || errno == ENOTSUP)
    return noErr;
  if (errno == ERANGE) {
    // A longer attribute than the File Manager writes: its first 32 bytes count.
    const ssize_t size = lgetxattr(inRealPath.c_str(), kFinderInfoAttribute, nullptr, 0);
    if (size < 0)
      return ErrorOf(errno);
    // The buffer is sized from the first call. If the attribute grows before the second read, that
    // read fails with ERANGE, which maps to ioErr.
    std::string longer(static_cast<size_t>(size), '\0');
    const ssize_t read = lgetxattr(inRealPath.c_str(), kFinderInfoAttribute, longer.data(), longer.size());
    if (read < 0)
      return ErrorOf(errno);
    std::memcpy(outBytes, longer.data(), std::min(kAttributeSize, static_cast<size_t>(read)));
    return noErr;
  }
  return ErrorOf(errno);
}

}  // namespace

// Only a non-empty POSIX-style path gives a URL; the path is kept as given inside the root, not
// resolved.
CFURLRef CFURLCreateWithFileSystemPath(const std::string& inPath, CFURLPathStyle inStyle, bool inIsDirectory) {
  if (inPath.empty() || inStyle != kCFURLPOSIXPathStyle)
    return nullptr;
  return std::make_shared<const CFURL>(CFURL{inPath, inIsDirectory});
}

bool CFURLGetFSRef(const CFURLRef& inURL, FSRef* outRef) {
  struct stat info {};
  // The FSRef keeps the path inside the root, not the real path, so each later call resolves it
  // again against the root set at that time.
  if (inURL == nullptr || outRef == nullptr || lstat(posix::RealPath(inURL->mPath).c_str(), &info) != 0)
    return false;
  outRef->mPath = inURL->mPath;
  return true;
}

OSErr FSGetCatalogInfo(const FSRef* inRef, FSCatalogInfoBitmap inWhichInfo, FSCatalogInfo* outInfo) {
  // At least one of the two Finder bits must be asked for, but both halves are always filled.
  if (inRef == nullptr || outInfo == nullptr || (inWhichInfo & (kFSCatInfoFinderInfo | kFSCatInfoFinderXInfo)) == 0)
    return paramErr;
  // The injected failure is taken only after the parameters pass, so a call that returns paramErr
  // leaves it armed.
  if (const OSErr injected = sFailNextGet.exchange(noErr); injected != noErr)
    return injected;
  uint8_t bytes[kAttributeSize];
  const OSErr error = ReadAttribute(posix::RealPath(inRef->mPath), bytes);
  if (error != noErr)
    return error;
  FSCatalogInfo info;
  // The bytes are big-endian. For example, bytes 8 and 9 = 0x01 0x00 give finderFlags 0x0100.
  std::memcpy(info.finderInfo.typeOrBounds, bytes, 8);
  info.finderInfo.finderFlags = ReadBig16(bytes + 8);
  // The int16 cast makes 0xFFFF read as -1.
  info.finderInfo.locationV = static_cast<int16_t>(ReadBig16(bytes + 10));
  info.finderInfo.locationH = static_cast<int16_t>(ReadBig16(bytes + 12));
  info.finderInfo.reservedField = ReadBig16(bytes + 14);
  std::memcpy(info.extFinderInfo, bytes + 16, 16);
  *outInfo = info;
  return noErr;
}

OSErr FSSetCatalogInfo(const FSRef* inRef, FSCatalogInfoBitmap inWhichInfo, const FSCatalogInfo* inInfo) {
  if (inRef == nullptr || inInfo == nullptr)
    return paramErr;
  if (const OSErr injected = sFailNextSet.exchange(noErr); injected != noErr)
    return injected;
  const std::string real = posix::RealPath(inRef->mPath);
  uint8_t bytes[kAttributeSize];
  // Read-modify-write keeps the half not named in inWhichInfo as stored. With neither bit set, the
  // current bytes are still written back, so a missing attribute becomes 32 zero bytes.
  const OSErr error = ReadAttribute(real, bytes);
  if (error != noErr)
    return error;
  if ((inWhichInfo & kFSCatInfoFinderInfo) != 0) {
    std::memcpy(bytes, inInfo->finderInfo.typeOrBounds, 8);
    WriteBig16(bytes + 8, inInfo->finderInfo.finderFlags);
    WriteBig16(bytes + 10, static_cast<uint16_t>(inInfo->finderInfo.locationV));
    WriteBig16(bytes + 12, static_cast<uint16_t>(inInfo->finderInfo.locationH));
    WriteBig16(bytes + 14, inInfo->finderInfo.reservedField);
  }
  if ((inWhichInfo & kFSCatInfoFinderXInfo) != 0)
    std::memcpy(bytes + 16, inInfo->extFinderInfo, 16);
  // Flags 0 create or replace the attribute on the path itself, not on a link's target.
  if (lsetxattr(real.c_str(), kFinderInfoAttribute, bytes, kAttributeSize, 0) != 0)
    return ErrorOf(errno);
  return noErr;
}

// A failure applies to the next call of one kind only; storing noErr disarms it.
void FailNextCatalogCallForTesting(CatalogCall inCall, OSErr inError) {
  (inCall == CatalogCall::kGet ? sFailNextGet : sFailNextSet).store(inError);
}

}  // namespace carbon
