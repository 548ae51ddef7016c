// Tests of the macOS file system services: the status table, Cocoa errors, and making items read-only.
#include "platform/PMacFileSystem.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/GException.h"
#include "core/GFileSystem.h"
#include "core/GPathName.h"
#include "core/GString.h"
#include "core/GUTF8Encoding.h"
#include "testing/EncodingFixtures.h"
#include "testing/RowName.h"
#include "testing/TemporaryFolderTest.h"
#include "testing/TestEncodings.h"

namespace {

namespace fs = std::filesystem;

// messageID is the code that the thrown exception must carry. A value of 0 means nothing is
// thrown, and 2450 is the general exception, thrown as a plain GException.
struct StatusRow {
  const char* name;
  i32 status;
  u32 messageID;
};

void PrintTo(const StatusRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

class PMacFileSystemStatus : public ::testing::TestWithParam<StatusRow> {};

TEST_P(PMacFileSystemStatus, ThrowsTheStatusesMessage) {
  const StatusRow& row = GetParam();
  EXPECT_EQ(row.messageID, PMacFileSystem::GetStatusMessageID(row.status));
  try {
    // GSimpleException is tried first, so any other GException that reaches the second clause must
    // be the general 2450.
    PMacFileSystem::ThrowOSError(row.status);
    EXPECT_EQ(0u, row.messageID) << "nothing thrown";
  } catch (const GSimpleException& inError) {
    EXPECT_NE(2450u, row.messageID);
    EXPECT_EQ(row.messageID, inError.GetCode());
  } catch (const GException& inError) {
    EXPECT_EQ(2450u, row.messageID) << "only the general exception is a plain GException";
    EXPECT_EQ(2450u, inError.GetCode());
  }
}

// The rows probe both ends of each run and pair of statuses and the gaps between them. A status in
// a gap, a positive status or an unlisted one falls back to 2450, while -5000 has a message of its
// own.
const StatusRow kStatusRows[] = {
    {"NoError", 0, 0},
    {"FirstOfTheRun", -33, 40000},
    {"IOError", -36, 40003},
    {"FileNotFound", -43, 40010},
    {"Exists", -48, 40015},
    {"LastOfTheRun", -51, 40018},
    {"GapAfterTheRun", -52, 2450},
    {"PairStart", -53, 40019},
    {"PairEnd", -54, 40020},
    {"GapBetweenPairs", -55, 2450},
    {"SecondPair", -57, 40022},
    {"GapBeforeSingle", -58, 2450},
    {"Single59", -59, 40023},
    {"Gap60", -60, 2450},
    {"Single61", -61, 40024},
    {"Single120", -120, 40025},
    {"Pair122", -123, 40027},
    {"Single127", -127, 40028},
    {"Single503", -503, 40029},
    {"Run1300", -1304, 40034},
    {"Gap1305", -1305, 2450},
    {"Single1306", -1306, 40035},
    {"Pair1309", -1310, 40037},
    {"Run1401", -1407, 40044},
    {"Gap1408", -1408, 2450},
    {"Run1409", -1411, 40047},
    {"Run1421", -1421, 40048},
    {"LastOfTheTable", -1424, 40051},
    {"CannotReach", -5000, 40064},
    {"Positive", 1, 2450},
    {"Unknown", -4999, 2450},
};

INSTANTIATE_TEST_SUITE_P(Table, PMacFileSystemStatus, ::testing::ValuesIn(kStatusRows), testsupport::RowName());

// A null error throws nothing. ThrowError raises a GCustomException that carries the given code
// and message text, and an empty message still carries its code.
TEST(PMacFileSystem, CocoaErrorsCarryTheirDescription) {
  const testsupport::TestEncodings encodings;
  EXPECT_NO_THROW(PMacFileSystem::ThrowNSError(nullptr));
  try {
    PMacFileSystem::ThrowError(40275, GString("Operation not permitted"));
    FAIL() << "nothing thrown";
  } catch (const GCustomException& inError) {
    EXPECT_EQ(40275u, inError.GetCode());
    EXPECT_EQ("Operation not permitted", inError.GetMessageText().ToStdString(GUTF8Encoding::GetInstance()));
  }
  try {
    PMacFileSystem::ThrowError(40278, GString());
    FAIL() << "nothing thrown";
  } catch (const GCustomException& inError) {
    EXPECT_EQ(40278u, inError.GetCode());
  }
}

using PMacFileSystemItems = testsupport::EncodingSuite<testsupport::TemporaryFolderTest>;

// Locking clears the owner's write bit, taking 0664 to 0464, and sets the user-immutable flag,
// which GetPermissions reports as not writable. Locking a second time leaves the mode alone, and
// unlocking restores 0664 and clears the flag.
TEST_F(PMacFileSystemItems, SetWritableFalseLocksAndTrueUnlocks) {
  std::ofstream(mRoot + "/f") << "x";
  chmod((mRoot + "/f").c_str(), 0664);
  const GPathName file = Path("f");
  EXPECT_FALSE(GFileSystem::IsLocked(file));
  PMacFileSystem::SetWritable(file, false);
  EXPECT_EQ(0464u, ModeOf("f"));
  EXPECT_TRUE(PMacFileSystem::IsUserImmutable(file));
  EXPECT_EQ(PMacFileSystem::kUserImmutable, PMacFileSystem::GetLockState(file));
  EXPECT_TRUE(GFileSystem::IsLocked(file));
  bool writable = true;
  GFileSystem::GetPermissions(file, 8, nullptr, &writable, nullptr);
  EXPECT_FALSE(writable) << "an immutable item is not writable, even for root";
  PMacFileSystem::SetWritable(file, false);
  EXPECT_EQ(0464u, ModeOf("f")) << "locking twice changes nothing";
  PMacFileSystem::SetWritable(file, true);
  EXPECT_EQ(0664u, ModeOf("f"));
  EXPECT_FALSE(PMacFileSystem::IsUserImmutable(file));
  EXPECT_FALSE(GFileSystem::IsLocked(file));
}

// The mode and the flag change on the file that the link points to, not on the link itself, while
// IsLocked through the link still reports the lock.
TEST_F(PMacFileSystemItems, SetWritableActsOnTheTargetOfAnAlias) {
  std::ofstream(mRoot + "/f") << "x";
  chmod((mRoot + "/f").c_str(), 0644);
  fs::create_symlink("f", mRoot + "/link");
  PMacFileSystem::SetWritable(Path("link"), false);
  EXPECT_TRUE(PMacFileSystem::IsUserImmutable(Path("f")));
  EXPECT_EQ(0444u, ModeOf("f"));
  EXPECT_TRUE(GFileSystem::IsLocked(Path("link")));
  PMacFileSystem::SetWritable(Path("link"), true);
  EXPECT_FALSE(PMacFileSystem::IsUserImmutable(Path("f")));
}

// GFileSystem::DeleteFile removes the file even though it carries the user-immutable flag.
TEST_F(PMacFileSystemItems, AnImmutableFileIsDeletedAnyway) {
  std::ofstream(mRoot + "/f") << "x";
  PMacFileSystem::SetWritable(Path("f"), false);
  EXPECT_TRUE(GFileSystem::DeleteFile(Path("f")));
  EXPECT_FALSE(fs::exists(mRoot + "/f"));
}

// GetUserClass gives 1 when the uid is the effective user, 2 when only the group matches, and 4
// when neither does. The third check holds only while 0x7FFFFFF0 is not one of this process's
// groups.
TEST_F(PMacFileSystemItems, UserClassFollowsOwnerThenGroups) {
  EXPECT_EQ(1u, PMacFileSystem::GetUserClass(geteuid(), getegid() + 1));
  EXPECT_EQ(2u, PMacFileSystem::GetUserClass(geteuid() + 1, getegid()));
  EXPECT_EQ(4u, PMacFileSystem::GetUserClass(geteuid() + 1, 0x7FFFFFF0u));
}

}  // namespace
