// Tests of GMemoryInStream: reading in place, stepping back, marks, skipping and clones with their own bytes.
#include "core/GMemoryInStream.h"

#include <gtest/gtest.h>

#include <memory>

#include "StreamTestSupport.h"

namespace {

class GMemoryInStreamTest : public ::testing::Test {
protected:
  // The stream reads mData in place, so mData is declared first and has to live as long as
  // mStream.
  GMemoryInStreamTest() : mData(BytesBuffer("0123456789")), mStream(&mData) {}

  GBuffer mData;
  GMemoryInStream mStream;
};

// A read of zero bytes returns -1 and clears the buffer, just as a read at the end does; a read
// larger than what is left returns the 6 bytes that remain.
TEST_F(GMemoryInStreamTest, ReadsUpToTheEndThenMinusOne) {
  EXPECT_EQ(mStream.GetSize(), 10);
  GBuffer data;
  EXPECT_EQ(mStream.Read(data, 4), 4);
  EXPECT_EQ(BufferBytes(data), "0123");
  EXPECT_EQ(mStream.Read(data, 0), -1);
  EXPECT_EQ(BufferBytes(data), "");
  EXPECT_EQ(mStream.Read(data, 100), 6);
  EXPECT_EQ(BufferBytes(data), "456789");
  EXPECT_EQ(mStream.Read(data, 1), -1);
  EXPECT_EQ(BufferBytes(data), "");
}

// After 4 bytes a put-back of 10 moves only 4; then reading "01" and putting back 1 leaves
// position 1, so the next read is "12".
TEST_F(GMemoryInStreamTest, UnreadStopsAtTheFirstByte) {
  ReadText(mStream, 4);
  EXPECT_EQ(mStream.Unread(10), 4);
  EXPECT_EQ(ReadText(mStream, 2), "01");
  EXPECT_EQ(mStream.Unread(1), 1);
  EXPECT_EQ(mStream.Unread(-3), 0) << "a negative count does not move forward";
  EXPECT_EQ(ReadText(mStream, 2), "12");
}

// Skip returns how far it really moved: 3, then the 7 left of 10, then 0 at the end; putting back
// 2 returns to position 8.
TEST_F(GMemoryInStreamTest, SkipMovesOnByWhatIsLeft) {
  EXPECT_EQ(mStream.Skip(0), 0);
  EXPECT_EQ(mStream.Skip(3), 3);
  EXPECT_EQ(mStream.Skip(100), 7);
  EXPECT_EQ(mStream.Skip(1), 0);
  EXPECT_EQ(mStream.Unread(2), 2);
  EXPECT_EQ(ReadText(mStream, 5), "89");
}

// The mark is set at 2 and the read moves on to 7, so the reset returns 5 and puts position 2
// next.
TEST_F(GMemoryInStreamTest, ResetToMarkReturnsTheDistance) {
  EXPECT_EQ(mStream.ResetToMark(), -1);
  ReadText(mStream, 2);
  mStream.Mark();
  ReadText(mStream, 5);
  EXPECT_EQ(mStream.ResetToMark(), 5);
  EXPECT_EQ(mStream.ResetToMark(), -1) << "the mark is removed";
  EXPECT_EQ(ReadText(mStream, 1), "2");
  mStream.Mark();
  mStream.Rewind();
  EXPECT_EQ(mStream.ResetToMark(), -1) << "rewinding removes the mark";
  EXPECT_EQ(ReadText(mStream, 1), "0");
}

// The clone keeps its own copy of the old bytes and the mark at 3, so it reads "3456" and its
// reset returns 4; the original reads the replaced buffer at position 3.
TEST_F(GMemoryInStreamTest, CloneReadsItsOwnCopy) {
  ReadText(mStream, 3);
  mStream.Mark();
  std::unique_ptr<GInStream> clone(mStream.Clone());
  mData = BytesBuffer("abcdefghij");  // the original's buffer changes; the clone keeps the old bytes
  EXPECT_EQ(ReadText(*clone, 4), "3456");
  EXPECT_EQ(static_cast<GBufferedInStream&>(*clone).ResetToMark(), 4);
  EXPECT_EQ(ReadText(mStream, 2), "de") << "the original reads the caller's buffer in place";
}

// Even with no bytes, the clone is non-null and reports the end.
TEST(GMemoryInStream, EmptyBuffer) {
  GBuffer empty;
  GMemoryInStream stream(&empty);
  GBuffer data;
  EXPECT_EQ(stream.Read(data, 5), -1);
  EXPECT_EQ(stream.Skip(5), 0);
  EXPECT_EQ(stream.Unread(5), 0);
  std::unique_ptr<GInStream> clone(stream.Clone());
  EXPECT_EQ(clone->Read(data, 1), -1);
}

}  // namespace
