// Tests of GDecryptInStream: descrambling every byte value, the fixed constants, and what it leaves alone.
#include "core/GDecryptInStream.h"

#include <gtest/gtest.h>

#include "StreamTestSupport.h"
#include "core/GMemoryInStream.h"

namespace {

// The inverse of the descrambling, as producers of protected data apply it.
std::string Scramble(const std::string& inPlain) {
  std::string out;
  for (char c : inPlain)
    out +=
        static_cast<char>(static_cast<u8>((static_cast<u8>(c) ^ GDecryptInStream::kMask) + GDecryptInStream::kOffset));
  return out;
}

TEST(GDecryptInStream, DescramblesEveryByteValue) {
  const std::string plain = Ramp(256);
  GBuffer scrambled = BytesBuffer(Scramble(plain));
  GMemoryInStream source(&scrambled);
  GDecryptInStream stream(&source);
  EXPECT_EQ(ReadAll(stream, 100), plain) << "each byte on its own, whatever the read sizes";
}

TEST(GDecryptInStream, ConstantsStayFixed) {
  // Protected texts already made depend on these values.
  EXPECT_EQ(GDecryptInStream::kOffset, 0x5B);
  EXPECT_EQ(GDecryptInStream::kMask, 0xC6);
  EXPECT_EQ(GDecryptInStream::Descramble(0x00), 0x63);
  EXPECT_EQ(GDecryptInStream::Descramble(0x5B), 0xC6);
}

TEST(GDecryptInStream, EndOfTheSourcePassesThrough) {
  GBuffer empty;
  GMemoryInStream source(&empty);
  GDecryptInStream stream(&source);
  GBuffer data;
  EXPECT_EQ(stream.Read(data, 4), -1);
  EXPECT_EQ(BufferBytes(data), "");
}

TEST(GDecryptInStream, CannotBeClonedAndRewindLeavesTheSource) {
  GBuffer scrambled = BytesBuffer(Scramble("abc"));
  GMemoryInStream source(&scrambled);
  GDecryptInStream stream(&source);
  EXPECT_EQ(stream.Clone(), nullptr);
  EXPECT_EQ(ReadText(stream, 1), "a");
  stream.Rewind();
  EXPECT_EQ(ReadText(stream, 5), "bc");
}

}  // namespace
