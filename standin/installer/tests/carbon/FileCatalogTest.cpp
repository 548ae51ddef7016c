// Tests of the Finder information as an extended attribute.
#include "carbon/FileCatalog.h"

#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <cstring>

#include "VolumeTest.h"

namespace {

// Each test works in a fresh volume root from VolumeTest, so "/private" names an item made in that
// folder.
class FileCatalogTest : public installer::testing::VolumeTest {
protected:
  // The 32 bytes of the attribute; empty when there is none.
  std::string Attribute(const std::string& inRelative) const {
    // An attribute of up to 64 bytes is read whole, so one of the wrong size shows up as a longer
    // or shorter string.
    char bytes[64];
    // lgetxattr reads the item itself, not a link's target.
    const ssize_t got = lgetxattr(Native(inRelative).c_str(), carbon::kFinderInfoAttribute, bytes, sizeof bytes);
    return got < 0 ? std::string() : std::string(bytes, static_cast<size_t>(got));
  }

  carbon::FSRef Ref(const std::string& inPath) const {
    carbon::FSRef ref;
    // EXPECT rather than ASSERT, since gtest's fatal assertions only work in functions returning
    // void.
    EXPECT_TRUE(
        carbon::CFURLGetFSRef(carbon::CFURLCreateWithFileSystemPath(inPath, carbon::kCFURLPOSIXPathStyle, true), &ref))
        << inPath;
    return ref;
  }
};

TEST_F(FileCatalogTest, TheInvisibleFlagIsBigEndianAtOffsetEightAndTheRestIsKept) {
  MakeFolder("private");
  std::string before(32, '\0');
  before[0] = 'W';
  // Bytes 8 and 9 hold the Finder flags big-endian, so this byte alone makes the flags 0x0001.
  before[9] = 0x01;  // another Finder flag
  before[31] = 'X';
  ASSERT_EQ(lsetxattr(Native("private").c_str(), carbon::kFinderInfoAttribute, before.data(), before.size(), 0), 0);
  const carbon::FSRef ref = Ref("/private");
  carbon::FSCatalogInfo info;
  ASSERT_EQ(carbon::FSGetCatalogInfo(&ref, carbon::kFSCatInfoFinderInfo, &info), carbon::noErr);
  EXPECT_EQ(info.finderInfo.finderFlags, 0x0001);
  info.finderInfo.finderFlags |= carbon::kIsInvisible;
  ASSERT_EQ(carbon::FSSetCatalogInfo(&ref, carbon::kFSCatInfoFinderInfo, &info), carbon::noErr);
  std::string after = before;
  // 0x0001 | kIsInvisible must store 0x40 at byte 8 and keep 0x01 at byte 9, so kIsInvisible is
  // 0x4000; bytes 0 and 31 stay as they were.
  after[8] = 0x40;
  EXPECT_EQ(Attribute("private"), after);
}

TEST_F(FileCatalogTest, AnItemWithoutTheAttributeReadsAsZeros) {
  MakeFolder("private");
  const carbon::FSRef ref = Ref("/private");
  carbon::FSCatalogInfo info;
  // Preset so that the check below shows the read really wrote zeros.
  info.finderInfo.finderFlags = 0xFFFF;
  ASSERT_EQ(carbon::FSGetCatalogInfo(&ref, carbon::kFSCatInfoFinderInfo, &info), carbon::noErr);
  EXPECT_EQ(info.finderInfo.finderFlags, 0);
  // A zero request bitmap is refused with paramErr.
  EXPECT_EQ(carbon::FSGetCatalogInfo(&ref, 0, &info), carbon::paramErr);
}

TEST_F(FileCatalogTest, MissingItemsAndLinksFail) {
  carbon::FSRef ref;
  // An empty path makes no URL, and a missing item makes no reference.
  EXPECT_EQ(carbon::CFURLCreateWithFileSystemPath("", carbon::kCFURLPOSIXPathStyle, true), nullptr);
  EXPECT_FALSE(
      carbon::CFURLGetFSRef(carbon::CFURLCreateWithFileSystemPath("/gone", carbon::kCFURLPOSIXPathStyle, true), &ref));
  MakeFolder("target");
  MakeLink("private", "target");
  ref = Ref("/private");
  carbon::FSCatalogInfo info;
  // Reading through the link succeeds; only writing is refused.
  ASSERT_EQ(carbon::FSGetCatalogInfo(&ref, carbon::kFSCatInfoFinderInfo, &info), carbon::noErr);
  info.finderInfo.finderFlags = carbon::kIsInvisible;
  // Linux keeps no user attributes on links: the File Manager's refusal, and the link's target is untouched.
  EXPECT_EQ(carbon::FSSetCatalogInfo(&ref, carbon::kFSCatInfoFinderInfo, &info), carbon::afpAccessDenied);
  EXPECT_EQ(Attribute("target"), "");
}

TEST_F(FileCatalogTest, AFailureBroughtAboutComesOnceAndTouchesNothing) {
  MakeFolder("private");
  const carbon::FSRef ref = Ref("/private");
  carbon::FSCatalogInfo info;
  info.finderInfo.finderFlags = carbon::kIsInvisible;
  // The forced failure applies to the next set only: it returns ioErr and writes no attribute.
  carbon::FailNextCatalogCallForTesting(carbon::CatalogCall::kSet, carbon::ioErr);
  EXPECT_EQ(carbon::FSSetCatalogInfo(&ref, carbon::kFSCatInfoFinderInfo, &info), carbon::ioErr);
  EXPECT_EQ(Attribute("private"), "");
  carbon::FailNextCatalogCallForTesting(carbon::CatalogCall::kGet, carbon::fnfErr);
  EXPECT_EQ(carbon::FSGetCatalogInfo(&ref, carbon::kFSCatInfoFinderInfo, &info), carbon::fnfErr);
  // A failed get leaves info as it was.
  EXPECT_EQ(info.finderInfo.finderFlags, carbon::kIsInvisible) << "nothing read";
  // With the forced failures used up, both calls succeed again.
  EXPECT_EQ(carbon::FSSetCatalogInfo(&ref, carbon::kFSCatInfoFinderInfo, &info), carbon::noErr);
  EXPECT_EQ(carbon::FSGetCatalogInfo(&ref, carbon::kFSCatInfoFinderInfo, &info), carbon::noErr);
}

}  // namespace
