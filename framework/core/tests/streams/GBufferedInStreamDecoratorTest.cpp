// Tests of GBufferedInStreamDecorator: block reads, put-back across block boundaries, marks, skipping, clones.
#include "core/GBufferedInStreamDecorator.h"

#include <gtest/gtest.h>

#include "StreamTestSupport.h"
#include "core/GException.h"
#include "core/GMemoryInStream.h"
#include "testing/ThrowsCode.h"

namespace {

// The fixture's data is 5 * 512 / 2 = 1280 bytes: two whole blocks of 512 and half of a third, so
// the tests can read, put back and mark across the 512 and 1024 boundaries.
constexpr i32 kBlock = 512;

// A source that records the size of every read asked of it.
class RecordingSource : public GInStream {
public:
  // Reads go through an in-memory stream over the caller's buffer, so that buffer must outlive the
  // source.
  explicit RecordingSource(const GBuffer* inData) : mStream(inData) {}
  // Returning null makes this source unclonable, which CloneOfAnUnclonableSourceIsNull relies on
  // to check that the decorator then gives null too.
  GInStream* Clone() override { return nullptr; }
  // Each call is counted and its requested size kept before forwarding, so a test can tell how
  // many source reads a run of decorator reads caused and how large they were.
  i32 Read(GBuffer& outData, i32 inCount) override {
    ++mReads;
    mLastCount = inCount;
    return mStream.Read(outData, inCount);
  }
  void Rewind() override { mStream.Rewind(); }

  GMemoryInStream mStream;
  int mReads = 0;
  i32 mLastCount = 0;
};

// Two and a half blocks of counting bytes under a decorator.
class GBufferedInStreamDecoratorTest : public ::testing::Test {
protected:
  // The members are built in declaration order, so mData exists before mSource points at it and
  // mSource before the decorator wraps it; reordering the fields would hand them unbuilt objects.
  GBufferedInStreamDecoratorTest()
      : mData(BytesBuffer(Ramp(5 * kBlock / 2))), mSource(&mData), mStream(&mSource, kBlock) {}

  // Ramp bytes repeat every 256, so a substring of the same ramp is the exact expected text for
  // any offset and length.
  std::string Expected(int inFrom, int inCount) const { return Ramp(5 * kBlock / 2).substr(inFrom, inCount); }

  GBuffer mData;
  GMemoryInStream mSource;
  GBufferedInStreamDecorator mStream;
};

// The second request covers bytes 384 to 895, starting in block one and ending in block two;
// reading the rest in 100-byte steps yields the last 1280 - 896 = 384 bytes.
TEST_F(GBufferedInStreamDecoratorTest, ReadsAcrossBlocksInOneRequest) {
  EXPECT_EQ(ReadText(mStream, 3 * kBlock / 4), Expected(0, 3 * kBlock / 4));
  EXPECT_EQ(ReadText(mStream, kBlock), Expected(3 * kBlock / 4, kBlock));
  EXPECT_EQ(ReadAll(mStream, 100), Expected(7 * kBlock / 4, 3 * kBlock / 4));
}

// After two reads of 384 the position is 768; stepping back 640 goes 256 bytes to the start of
// block two and 384 more into block one, leaving position 128 = kBlock / 4.
TEST_F(GBufferedInStreamDecoratorTest, UnreadStepsBackIntoThePreviousBlock) {
  ReadText(mStream, 3 * kBlock / 4);
  ReadText(mStream, 3 * kBlock / 4);  // now half-way into the second block
  EXPECT_EQ(mStream.Unread(5 * kBlock / 4), 5 * kBlock / 4) << "half a block here, three quarters before";
  EXPECT_EQ(ReadText(mStream, 5 * kBlock / 4), Expected(kBlock / 4, 5 * kBlock / 4));
  EXPECT_EQ(ReadAll(mStream, 7), Expected(3 * kBlock / 2, kBlock));
}

// At position 1280 a request for 1280 gives back only 768 = 256 + 512, which stops at 512, the
// start of the previous block; reading on then returns bytes 512 to 1279.
TEST_F(GBufferedInStreamDecoratorTest, UnreadNeverReachesBeyondThePreviousBlock) {
  ReadAll(mStream, 300);  // at the end, half-way into the third block
  EXPECT_EQ(mStream.Unread(5 * kBlock / 2), 3 * kBlock / 2) << "the current half block and one whole block";
  EXPECT_EQ(mStream.Unread(10), 0) << "a second step back inside the previous block stays in it";
  EXPECT_EQ(ReadAll(mStream, 1000), Expected(kBlock, 3 * kBlock / 2));
}

// Only the 10 bytes already read can be put back; zero and negative counts move nothing and return
// 0.
TEST_F(GBufferedInStreamDecoratorTest, UnreadBeforeTheFirstByteStopsThere) {
  ReadText(mStream, 10);
  EXPECT_EQ(mStream.Unread(20), 10);
  EXPECT_EQ(mStream.Unread(0), 0);
  EXPECT_EQ(mStream.Unread(-5), 0);
  EXPECT_EQ(ReadText(mStream, 4), Expected(0, 4));
}

// At every 97th byte up to 300 bytes are read ahead and put back in full; at i = 485 the
// look-ahead runs from 486 past the 512 boundary, so the put-back must return into the previous
// block.
TEST_F(GBufferedInStreamDecoratorTest, ByteByByteReadingWithPutBackLosesNothing) {
  std::string all;
  GBuffer byte;
  for (int i = 0; mStream.Read(byte, 1) > 0; ++i) {
    all += BufferBytes(byte);
    if (i % 97 == 0) {  // look ahead and put it back now and then, also across block boundaries
      GBuffer ahead;
      const i32 read = mStream.Read(ahead, 300);
      if (read > 0) {
        ASSERT_EQ(mStream.Unread(read), read);
      }
    }
  }
  EXPECT_EQ(all, Expected(0, 5 * kBlock / 2));
}

// A request for zero bytes counts as end of data: -1 comes back, and the stale buffer contents are
// cleared as well.
TEST_F(GBufferedInStreamDecoratorTest, EndOfDataAndEmptyRequestsGiveMinusOne) {
  GBuffer data = BytesBuffer("stale");
  EXPECT_EQ(mStream.Read(data, 0), -1);
  EXPECT_EQ(BufferBytes(data), "");
  ReadAll(mStream, 1000);
  data = BytesBuffer("stale");
  EXPECT_EQ(mStream.Read(data, 10), -1);
  EXPECT_EQ(BufferBytes(data), "");
  EXPECT_EQ(mStream.Read(data, 10), -1) << "and stays at the end";
}

// The mark sits at 511, one byte before the boundary, so the three bytes read cross into block
// two; ResetToMark returns that distance of 3 and consumes the mark.
TEST_F(GBufferedInStreamDecoratorTest, ResetToMarkRereadsWhatFollowedTheMark) {
  ReadText(mStream, kBlock - 1);
  mStream.Mark();
  EXPECT_EQ(ReadText(mStream, 3), Expected(kBlock - 1, 3));
  EXPECT_EQ(mStream.ResetToMark(), 3);
  EXPECT_EQ(ReadText(mStream, 3), Expected(kBlock - 1, 3));
  EXPECT_EQ(mStream.ResetToMark(), -1) << "the mark is gone";
}

// The mark is at 10; reading 2 and putting back 5 leaves position 7, before the mark, so the mark
// is dropped, the reset returns -1, and reading resumes at byte 7.
TEST_F(GBufferedInStreamDecoratorTest, MarkStates) {
  EXPECT_EQ(mStream.ResetToMark(), -1) << "no mark";
  mStream.Mark();
  EXPECT_EQ(mStream.ResetToMark(), 0) << "nothing read since the mark";
  ReadText(mStream, 10);
  mStream.Mark();
  ReadText(mStream, 2);
  mStream.Unread(5);
  EXPECT_EQ(mStream.ResetToMark(), -1) << "stepping back before the mark removes it";
  EXPECT_EQ(ReadText(mStream, 1), Expected(7, 1)) << "and the reset moved nothing";
}

// Rewind clears the mark and the put-back history as well as the position, so neither ResetToMark
// nor Unread can reach bytes read before it.
TEST_F(GBufferedInStreamDecoratorTest, RewindStartsAgainWithoutMark) {
  ReadText(mStream, kBlock + 10);
  mStream.Mark();
  ReadText(mStream, 4);
  mStream.Rewind();
  EXPECT_EQ(mStream.ResetToMark(), -1);
  EXPECT_EQ(mStream.Unread(1), 0);
  EXPECT_EQ(ReadAll(mStream, 333), Expected(0, 5 * kBlock / 2));
}

// The clone starts at 120 with the mark at 100; after it reads 512 more, its reset distance is 632
// - 100 = 532, while the original still reads from 120.
TEST_F(GBufferedInStreamDecoratorTest, CloneReadsOnIndependently) {
  ReadText(mStream, 100);
  mStream.Mark();
  ReadText(mStream, 20);
  GInStream* clone = mStream.Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(ReadText(*clone, kBlock), Expected(120, kBlock));
  EXPECT_EQ(static_cast<GBufferedInStream*>(clone)->ResetToMark(), kBlock + 20) << "the mark was copied";
  EXPECT_EQ(ReadText(mStream, 5), Expected(120, 5)) << "the original did not move";
  delete clone;  // deletes its own clone of the source
  EXPECT_EQ(ReadText(mStream, 5), Expected(125, 5));
}

TEST(GBufferedInStreamDecorator, CloneOfAnUnclonableSourceIsNull) {
  GBuffer data = BytesBuffer("abc");
  RecordingSource source(&data);
  GBufferedInStreamDecorator stream(&source, kBlock);
  EXPECT_EQ(stream.Clone(), nullptr);
}

// 3000 bytes in blocks of 1024 take source reads of 1024, 1024 and 952, then one more that meets
// the end; even when the caller asks for 1 byte at a time, each source read asks for a whole
// block.
TEST(GBufferedInStreamDecorator, ReadsTheSourceInWholeBlocks) {
  GBuffer data = BytesBuffer(Ramp(3000));
  RecordingSource source(&data);
  GBufferedInStreamDecorator stream(&source, 1024);
  EXPECT_EQ(ReadAll(stream, 1), Ramp(3000));
  EXPECT_EQ(source.mReads, 4) << "three blocks and the read that met the end";
  EXPECT_EQ(source.mLastCount, 1024);
}

// The data is 0x300011 bytes and the block is 0x80000; after skipping 0x280000 and reading 3, a
// huge skip moves only the 0x8000E bytes left, and a skip at the end returns 0.
TEST(GBufferedInStreamDecorator, SkipGoesOnInPiecesAndStopsAtTheEnd) {
  const std::string bytes = Ramp(3 * 0x100000 + 17);
  GBuffer data = BytesBuffer(bytes);
  GMemoryInStream source(&data);
  GBufferedInStreamDecorator stream(&source, 0x80000);
  EXPECT_EQ(stream.Skip(0), 0);
  EXPECT_EQ(stream.Skip(-4), 0);
  EXPECT_EQ(stream.Skip(0x280000), 0x280000);
  EXPECT_EQ(ReadText(stream, 3), bytes.substr(0x280000, 3));
  EXPECT_EQ(stream.Skip(0x1000000), static_cast<i64>(bytes.size()) - 0x280003);
  EXPECT_EQ(stream.Skip(1), 0);
}

// All four sizes are rejected with code 40017, including 0x80000000, which is one past the largest
// i32; kMinBlockSize itself is accepted, and a read of the empty data gives -1.
TEST(GBufferedInStreamDecorator, RefusesBlocksTooSmallToPutBackATextRead) {
  GBuffer data;
  GMemoryInStream source(&data);
  for (u32 size : {0u, 4u, 511u, 0x80000000u}) {
    EXPECT_THROWS_CODE(GBufferedInStreamDecorator stream(&source, size), 40017u) << "block size " << size;
  }
  GBufferedInStreamDecorator smallest(&source, GBufferedInStreamDecorator::kMinBlockSize);
  EXPECT_EQ(smallest.Read(data, 1), -1);
}

}  // namespace
