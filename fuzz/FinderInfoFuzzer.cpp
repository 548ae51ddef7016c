// Fuzz target: the Installer stand-in's Finder information of an item, read from its extended attribute as any
// program may have set it (of any length). The information read is the attribute's first 32 bytes (zeros where it
// is shorter), big-endian; written back, the attribute is those 32 bytes and reads the same.
#include <sys/xattr.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "carbon/FileCatalog.h"
#include "posix/VolumeRoot.h"

namespace {

// Compares only the Finder fields of the two catalog infos: the 8 raw bytes of typeOrBounds, the
// four 16-bit fields and the 16 bytes of extFinderInfo, so no other member of FSCatalogInfo takes
// part.
bool SameInfo(const carbon::FSCatalogInfo& inA, const carbon::FSCatalogInfo& inB) {
  return std::memcmp(inA.finderInfo.typeOrBounds, inB.finderInfo.typeOrBounds, 8) == 0 &&
         inA.finderInfo.finderFlags == inB.finderInfo.finderFlags &&
         inA.finderInfo.locationV == inB.finderInfo.locationV && inA.finderInfo.locationH == inB.finderInfo.locationH &&
         inA.finderInfo.reservedField == inB.finderInfo.reservedField &&
         std::memcmp(inA.extFinderInfo, inB.extFinderInfo, 16) == 0;
}

// Reads two bytes high byte first, as the attribute stores them: bytes 0x12 0x34 give 0x1234.
uint16_t Big16(const uint8_t* inBytes) { return static_cast<uint16_t>(inBytes[0] << 8 | inBytes[1]); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  fuzz::StartFramework();
  // A static, so the volume root is set once per process and later inputs reuse the result.
  static const bool sRooted = posix::SetVolumeRoot(fuzz::ScratchFolder());
  fuzz::Require(sRooted, "the scratch folder is the volume");
  const std::string real = fuzz::WriteScratchFile("item", nullptr, 0);
  // Clears any attribute left by the previous input, so an empty input, which sets nothing, means
  // an item with no attribute at all.
  lremovexattr(real.c_str(), carbon::kFinderInfoAttribute);
  // A set that fails drops the input with no checks.
  if (inSize > 0 && lsetxattr(real.c_str(), carbon::kFinderInfoAttribute, inData, inSize, 0) != 0)
    return 0;  // longer than the file system keeps
  // The expected 32 bytes: the input's prefix, zero-filled. A 10-byte input gives finderFlags from
  // bytes 8 and 9 and zero for every later field.
  uint8_t first[32] = {};
  std::memcpy(first, inData, inSize < 32 ? inSize : 32);

  carbon::FSRef ref;
  // "/item" is taken below the volume root set above, which is the scratch folder where the item
  // was written.
  fuzz::Require(
      carbon::CFURLGetFSRef(carbon::CFURLCreateWithFileSystemPath("/item", carbon::kCFURLPOSIXPathStyle, false), &ref),
      "the item is found");
  carbon::FSCatalogInfo info;
  fuzz::Require(carbon::FSGetCatalogInfo(&ref, carbon::kFSCatInfoFinderInfo, &info) == carbon::noErr,
                "the information reads");
  // Layout checked: bytes 0 to 7 raw, then finderFlags, locationV, locationH (both signed) and
  // reservedField as big-endian pairs at 8, 10, 12 and 14, then bytes 16 to 31 raw.
  fuzz::Require(
      std::memcmp(info.finderInfo.typeOrBounds, first, 8) == 0 && info.finderInfo.finderFlags == Big16(first + 8) &&
          info.finderInfo.locationV == static_cast<int16_t>(Big16(first + 10)) &&
          info.finderInfo.locationH == static_cast<int16_t>(Big16(first + 12)) &&
          info.finderInfo.reservedField == Big16(first + 14) && std::memcmp(info.extFinderInfo, first + 16, 16) == 0,
      "the information is the attribute's first 32 bytes");

  // Both flags are passed, so both halves of the 32 bytes are written.
  fuzz::Require(carbon::FSSetCatalogInfo(&ref, carbon::kFSCatInfoFinderInfo | carbon::kFSCatInfoFinderXInfo, &info) ==
                    carbon::noErr,
                "the information is written back");
  uint8_t attribute[64] = {};
  // The 64-byte buffer leaves room for a longer attribute, so a size of exactly 32 shows that
  // input bytes past 32 were not kept.
  fuzz::Require(lgetxattr(real.c_str(), carbon::kFinderInfoAttribute, attribute, sizeof attribute) == 32 &&
                    std::memcmp(attribute, first, 32) == 0,
                "written back, the attribute is those 32 bytes");
  carbon::FSCatalogInfo again;
  // A fresh struct is read with kFSCatInfoFinderXInfo and compared by SameInfo on both halves
  // against info.
  fuzz::Require(
      carbon::FSGetCatalogInfo(&ref, carbon::kFSCatInfoFinderXInfo, &again) == carbon::noErr && SameInfo(info, again),
      "written back, the information reads the same");
  return 0;
}
