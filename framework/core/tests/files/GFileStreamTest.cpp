// Tests of the file streams: reading with clones, skipping, writing, and whole-file locks between processes.
#include "core/GFileInStream.h"
#include "core/GFileOutStream.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <memory>
#include <string>

#include "FileTestSupport.h"
#include "core/GBuffer.h"
#include "core/GFileSystem.h"
#include "core/GStringID.h"
#include "platform/PUNIXFileImp.h"
#include "testing/RowName.h"

namespace {

namespace fs = std::filesystem;

// Code of PUNIXSystemException, thrown below for a missing file and for an open refused by another
// process's lock.
constexpr u32 kUNIXError = 40074;

// Takes exactly mLength bytes, so zero bytes inside the data survive.
std::string Bytes(const GBuffer& inData) {
  return std::string(reinterpret_cast<const char*>(inData.mData), static_cast<size_t>(inData.mLength));
}

// Reads inCount bytes and returns them as text; "EOF" at the end.
std::string ReadText(GInStream& ioStream, i32 inCount) {
  GBuffer data;
  // Read returns a negative count at the end and for counts below one; otherwise the buffer's
  // length must equal the count it returned.
  const i32 got = ioStream.Read(data, inCount);
  if (got < 0)
    return "EOF";
  EXPECT_EQ(got, data.mLength);
  return Bytes(data);
}

class GFileStreamTest : public TempFolderTest {};

TEST_F(GFileStreamTest, EmptyFileEndsAtOnce) {
  WriteFile("empty", "");
  GFileInStream in(Path("empty"));
  // An empty file has size 0 and its very first read already reports the end.
  EXPECT_EQ(0u, in.GetSize());
  EXPECT_EQ("EOF", ReadText(in, 10));
}

TEST_F(GFileStreamTest, CountsBelowOneReadNothing) {
  WriteFile("f", "ABC");
  GFileInStream in(Path("f"));
  // Counts of zero or below give the end marker without moving the position, so the next positive
  // read still starts at byte 0.
  EXPECT_EQ("EOF", ReadText(in, 0));
  EXPECT_EQ("EOF", ReadText(in, -5));
  EXPECT_EQ(0u, in.GetPosition());
  EXPECT_EQ("ABC", ReadText(in, 10));
  EXPECT_EQ("EOF", ReadText(in, 10));
}

TEST_F(GFileStreamTest, AHugeCountReadsWhatTheFileHolds) {
  WriteFile("f", "ABC");
  GFileInStream in(Path("f"));
  EXPECT_EQ("A", ReadText(in, 1));
  // INT_MAX asks for far more than the file holds; the read gives the two bytes left, then the
  // end.
  EXPECT_EQ("BC", ReadText(in, INT_MAX));
  EXPECT_EQ("EOF", ReadText(in, INT_MAX));
}

TEST_F(GFileStreamTest, ClonesReadFromTheirOwnPositions) {
  WriteFile("f", "ABCDEF");
  GFileInStream in(Path("f"));
  EXPECT_EQ("AB", ReadText(in, 2));
  // The clone starts at the original's position, 2, and then moves on its own: both read "CD"
  // next.
  std::unique_ptr<GInStream> clone(in.Clone());
  EXPECT_EQ("CD", ReadText(*clone, 2));
  EXPECT_EQ("CD", ReadText(in, 2));
  EXPECT_EQ("EF", ReadText(*clone, 2));
  EXPECT_EQ("EOF", ReadText(*clone, 2));
  clone.reset();
  EXPECT_EQ("EF", ReadText(in, 2)) << "the file object outlives a clone";
  // Rewind goes back to byte 0 even after the end was reached.
  in.Rewind();
  EXPECT_EQ("ABCDEF", ReadText(in, 100));
}

TEST_F(GFileStreamTest, SkipStopsAtTheEnd) {
  WriteFile("f", "ABCDEF");
  GFileInStream in(Path("f"));
  // Skip returns the bytes actually skipped: -1 skips nothing, and 100 from position 4 of 6 skips
  // 2.
  EXPECT_EQ(2, in.Skip(2));
  EXPECT_EQ(0, in.Skip(-1));
  EXPECT_EQ("CD", ReadText(in, 2));
  EXPECT_EQ(2, in.Skip(100));
  EXPECT_EQ(0, in.Skip(1));
  EXPECT_EQ("EOF", ReadText(in, 1));
}

TEST_F(GFileStreamTest, OpeningAMissingFileForReadingThrowsWithItsPath) {
  try {
    GFileInStream in(Path("missing"));
    FAIL() << "opened";
  } catch (const PUNIXSystemException& inError) {
    EXPECT_EQ(kUNIXError, inError.GetCode());
    EXPECT_EQ(ENOENT, inError.GetErrno());
    const std::string message = Utf8(inError.GetFullMessage().ToString());
    // The full message starts with the native path and ": ", the context the open gives its error.
    EXPECT_EQ(0u, message.find(Native("missing") + ":")) << message;
  }
}

TEST_F(GFileStreamTest, OutputMakesMissingFoldersAndTheFileWithTheRightsTheUmaskLeaves) {
  // Umask 027 turns 0777 folders into 0750 and a 0666 file into 0640; the stream makes both
  // missing folders a and a/b.
  ScopedUmask mask(027);
  {
    GFileOutStream out(Path("a/b/f"), true);
    out.Write(GBuffer("hello"));
    EXPECT_EQ(5u, out.GetSize());
  }
  EXPECT_EQ("hello", ReadFile("a/b/f"));
  EXPECT_EQ(0750u, ModeOf("a"));
  EXPECT_EQ(0750u, ModeOf("a/b"));
  EXPECT_EQ(0640u, ModeOf("a/b/f"));
}

TEST_F(GFileStreamTest, OutputTruncatesOnlyWhenAskedTo) {
  WriteFile("f", "0123456789");
  {
    // Without truncation writing starts at byte 0: "ab" over "0123456789" keeps the other eight
    // bytes.
    GFileOutStream out(Path("f"), false);
    out.Write(GBuffer("ab"));
  }
  EXPECT_EQ("ab23456789", ReadFile("f"));
  {
    GFileOutStream out(Path("f"), true);
    EXPECT_EQ(0u, out.GetSize());
    out.Write(GBuffer("xy"));
  }
  EXPECT_EQ("xy", ReadFile("f"));
}

TEST_F(GFileStreamTest, OutputSkipAndRewindMoveTheWritePosition) {
  {
    GFileOutStream out(Path("f"), true);
    out.Write(GBuffer("ab"));
    // Skipping 3 past "ab" leaves a gap that reads back as zero bytes; the size counts 2 + 3 + 2 =
    // 7, and after Rewind "A" overwrites only the first byte.
    EXPECT_EQ(3, out.Skip(3));
    out.Write(GBuffer("cd"));
    out.Rewind();
    out.Write(GBuffer("A"));
    out.Flush();
    EXPECT_EQ(7u, out.GetSize());
  }
  EXPECT_EQ(std::string("Ab\0\0\0cd", 7), ReadFile("f"));
}

TEST_F(GFileStreamTest, ALargeWriteIsWrittenWhole) {
  // 3 MiB whose bytes follow index * 7, so a lost, short or shifted piece of the write shows in
  // the comparison.
  std::string contents(3 << 20, '\0');
  for (size_t index = 0; index < contents.size(); ++index)
    contents[index] = static_cast<char>(index * 7);
  {
    GFileOutStream out(Path("big"), true);
    out.Write(GBuffer(contents.data(), static_cast<i32>(contents.size())));
  }
  GFileInStream in(Path("big"));
  EXPECT_EQ(contents.size(), in.GetSize());
  EXPECT_EQ(contents, ReadText(in, static_cast<i32>(contents.size())));
}

// Locks between processes -------------------------------------------------------------------------------------

struct LockRow {
  const char* name;
  // childExclusive makes the child take F_WRLCK instead of F_RDLCK; openForWriting tries a
  // truncating output stream instead of an input stream; refused means the open must throw the
  // UNIX system code.
  bool childExclusive;
  bool openForWriting;
  bool refused;
};

void PrintTo(const LockRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

class GFileStreamLocks : public TempFolderTest, public ::testing::WithParamInterface<LockRow> {};

TEST_P(GFileStreamLocks, AnotherProcesssLockDecidesTheOpen) {
  const LockRow& row = GetParam();
  WriteFile("f", "kept");
  // The child opens the file by its native path and must report its lock as held before the stream
  // is tried.
  ChildLockHolder child(Native("f"), row.childExclusive);
  ASSERT_TRUE(child.IsLocked());
  const auto open = [&] {
    if (row.openForWriting) {
      GFileOutStream out(Path("f"), true);
    } else {
      GFileInStream in(Path("f"));
      EXPECT_EQ("kept", ReadText(in, 10));
    }
  };
  EXPECT_THROWS_CODE(open(), row.refused ? kUNIXError : 0u);
  // Only an admitted output stream changes the file, truncating it to empty; a refused open or any
  // input stream leaves "kept".
  EXPECT_EQ(row.refused          ? "kept"
            : row.openForWriting ? ""
                                 : "kept",
            ReadFile("f"))
      << "a refused open leaves the file as it was";
}

// Only a shared lock held by the child admits this process, and only for reading; an exclusive
// lock refuses both streams and a shared one refuses writing.
const LockRow kLockRows[] = {
    {"WriteLockRefusesAnInputStream", true, false, true},
    {"ReadLockRefusesAnOutputStream", false, true, true},
    {"WriteLockRefusesAnOutputStream", true, true, true},
    {"ReadLockAdmitsAnInputStream", false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Table, GFileStreamLocks, ::testing::ValuesIn(kLockRows), testsupport::RowName());

// Locks this process holds itself neither block its own streams nor count for
// IsWriteLockedByOther.
TEST_F(GFileStreamTest, OwnLocksNeverConflict) {
  WriteFile("f", "abc");
  GFileOutStream out(Path("f"), false);
  GFileInStream in(Path("f"));
  EXPECT_EQ("abc", ReadText(in, 10));
  EXPECT_FALSE(PUNIXFileImp::IsWriteLockedByOther(Path("f")));
}

TEST_F(GFileStreamTest, IsWriteLockedByOtherSeesAnotherProcesssLocks) {
  WriteFile("f", "abc");
  EXPECT_FALSE(PUNIXFileImp::IsWriteLockedByOther(Path("f")));
  // The link is followed, so the lock on f is seen through it; the loop holds first a shared, then
  // an exclusive lock, and each counts as locked by another.
  fs::create_symlink("f", Native("link"));
  for (bool exclusive : {false, true}) {
    ChildLockHolder child(Native("f"), exclusive);
    ASSERT_TRUE(child.IsLocked());
    EXPECT_TRUE(PUNIXFileImp::IsWriteLockedByOther(Path("f"))) << exclusive;
    EXPECT_TRUE(PUNIXFileImp::IsWriteLockedByOther(Path("link"))) << exclusive;
  }
  // Each holder released its child at the end of its iteration, so no lock is left.
  EXPECT_FALSE(PUNIXFileImp::IsWriteLockedByOther(Path("f")));
}

}  // namespace
