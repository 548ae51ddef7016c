// Tests of host Unicode strings: UTF-8 in and out through the suite and through ai::UnicodeString.
#include <gtest/gtest.h>

#include "illustrator/AIUnicodeString.h"
#include "support/HostTesting.h"

namespace aihost {
namespace {

class UnicodeStringSuiteTest : public ::testing::Test {
protected:
  // mHost is declared first, so it is built before the two suite references below are acquired
  // from it.
  IllustratorHost mHost;
  const AIUnicodeStringSuite& mUnicode =
      testing::AcquireSuite<AIUnicodeStringSuite>(mHost, kAIUnicodeStringSuite, 1009);
  const SPBlocksSuite& mBlocks = testing::AcquireSuite<SPBlocksSuite>(mHost, kSPBlocksSuite, 2);
};

TEST_F(UnicodeStringSuiteTest, RoundTripKeepsTextOutsideTheBasicPlane) {
  // U+1F600 and U+20BB7 need surrogate pairs in the host's UTF-16; U+FFFF and U+E9 are single units.
  const std::string text = "Export \xF0\x9F\x98\x80 \xF0\xA0\xAE\xB7 caf\xC3\xA9 \xEF\xBF\xBF";
  {
    const ai::UnicodeString string(mUnicode, text);
    // The text is 19 UTF-16 units: 13 ASCII characters, two surrogate pairs, and the single units
    // for U+E9 and U+FFFF.
    EXPECT_EQ(mHost.Objects().FindString(string.Get())->size(), 19u);
    EXPECT_EQ(string.ToUTF8(mBlocks), text);
    // No block is left live after ToUTF8 returns.
    EXPECT_EQ(mHost.Objects().Live().mBlocks, 0u);
  }
  // Leaving the scope destroys the wrapper's host string, so every live count is back to zero.
  EXPECT_TRUE(mHost.Objects().Live().IsZero());

  AIUnicodeStringRef string = nullptr;
  ASSERT_EQ(mUnicode.Initialize(text.data(), text.size(), kAIUTF8CharacterEncoding, &string), kNoErr);
  char* block = nullptr;
  std::size_t length = 0;
  ASSERT_EQ(mUnicode.ConvertToEncoding(string, kAIUTF8CharacterEncoding, &block, &length), kNoErr);
  EXPECT_EQ(std::string(block, length), text);
  // The converted block carries a terminating NUL after its length bytes, and it stays live until
  // FreeBlock.
  EXPECT_EQ(block[length], '\0');
  EXPECT_EQ(mHost.Objects().Live().mBlocks, 1u);
  EXPECT_EQ(mBlocks.FreeBlock(block), kNoErr);
  EXPECT_EQ(mUnicode.Destroy(string), kNoErr);
  // A string that was already destroyed is refused a second time.
  EXPECT_EQ(mUnicode.Destroy(string), kBadParameterErr);
  EXPECT_TRUE(mHost.Objects().Live().IsZero());
}

struct BadBytes {
  const char* mName;
  std::string mBytes;
  std::int32_t mEncoding;
};

class UnicodeStringSuiteRefuses : public UnicodeStringSuiteTest, public ::testing::WithParamInterface<BadBytes> {};

TEST_P(UnicodeStringSuiteRefuses, WithBadParameterAndNoString) {
  const BadBytes& row = GetParam();
  // string starts at a non-null address, so the check below shows that a refusal writes nullptr.
  AIUnicodeStringRef string = reinterpret_cast<AIUnicodeStringRef>(&mHost);
  EXPECT_EQ(mUnicode.Initialize(row.mBytes.data(), row.mBytes.size(), row.mEncoding, &string), kBadParameterErr);
  EXPECT_EQ(string, nullptr);
  EXPECT_EQ(mHost.Objects().Live().mUnicodeStrings, 0u);
  // The wrapper throws the host's code.
  try {
    ai::UnicodeString wrapped(mUnicode, row.mBytes.data(), row.mBytes.size());
    // Reaching this line means the wrapper accepted the bytes, which is allowed only for the row
    // whose encoding is not UTF-8.
    EXPECT_NE(row.mEncoding, kAIUTF8CharacterEncoding) << "the wrapper accepted bad bytes";
  } catch (const ai::Error& error) {
    EXPECT_EQ(error.Code(), kBadParameterErr);
    EXPECT_STREQ(error.what(), "host error 'PARM'");
  }
}

// Each name describes its row. The last row's bytes are plain text, and it is refused through its
// encoding 0.
INSTANTIATE_TEST_SUITE_P(
    Bytes, UnicodeStringSuiteRefuses,
    ::testing::Values(BadBytes{"CutOffSequence", "a\xC3", 1}, BadBytes{"LoneContinuation", "\x80", 1},
                      BadBytes{"OverlongSlash", "\xC0\xAF", 1}, BadBytes{"EncodedSurrogate", "\xED\xA0\x80", 1},
                      BadBytes{"BeyondUnicode", "\xF4\x90\x80\x80", 1}, BadBytes{"OtherEncoding", "plain", 0}),
    [](const ::testing::TestParamInfo<BadBytes>& inInfo) { return inInfo.param.mName; });

TEST_F(UnicodeStringSuiteTest, ConversionFailuresLeaveNoBlock) {
  const ai::UnicodeString string(mUnicode, "x");
  char* block = nullptr;
  // length starts at 9, so the check below shows that a refused conversion resets it to 0.
  std::size_t length = 9;
  EXPECT_EQ(mUnicode.ConvertToEncoding(string.Get(), 2, &block, &length), kBadParameterErr);
  EXPECT_EQ(mUnicode.ConvertToEncoding(nullptr, kAIUTF8CharacterEncoding, &block, &length), kBadParameterErr);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(length, 0u);
  // With this planned failure set, ToUTF8 throws ai::Error, and no block is left live afterwards.
  mHost.Suites().FailOperation(kAIUnicodeStringSuite, 38, {kOutOfMemoryErr});
  EXPECT_THROW(string.ToUTF8(mBlocks), ai::Error);
  EXPECT_EQ(mHost.Objects().Live().mBlocks, 0u);
}

}  // namespace
}  // namespace aihost
