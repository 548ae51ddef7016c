// Tests of the encoding interface through the ASCII encoding: decoding with replacement, result bits of
// two-step conversions, glyph names, names and the process-wide objects.
#include <gtest/gtest.h>

#include "core/GCharCode.h"
#include "testing/EncodingFixtures.h"
#include "testing/RowName.h"
#include "testing/TestText.h"

namespace {

using namespace testsupport;

class GASCIIEncodingTest : public EncodingTest<> {};

struct DecodeCase {
  const char* name;
  GBuffer bytes;
  GBuffer units;
  u32 result;
};

void PrintTo(const DecodeCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class GASCIIDecode : public EncodingTest<>, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(GASCIIDecode, DecodesWithReplacement) {
  const DecodeCase& c = GetParam();
  // The output starts with stale units, so the Empty row shows that conversion replaces the buffer
  // rather than appending to it.
  GBuffer out = Units({'s', 't', 'a', 'l', 'e'});
  EXPECT_EQ(ASCII()->ConvertToUnicode(c.bytes, Unicode(), out), c.result);
  EXPECT_EQ(Hex(out), Hex(c.units));
  // Through the target's Convert, the same.
  GBuffer converted;
  // Calling Convert on the target with ASCII as the source must give the same result bits and the
  // same units.
  EXPECT_EQ(Unicode()->Convert(c.bytes, ASCII(), converted), c.result);
  EXPECT_EQ(converted, out);
}

// By these rows, 0x07 through 0x7F decode unchanged, while 0x00, 0x05, 0x06 and bytes from 0x80 up
// become '@'; any replacement turns kExact into kLossy.
const DecodeCase kDecodeCases[] = {
    {"Empty", GBuffer(), GBuffer(), GEncoding::kExact},
    {"Printable", Bytes({'A', 'z', '~'}), Units({'A', 'z', '~'}), GEncoding::kExact},
    {"NulReplaced", Bytes({0x41, 0x00, 0x42}), Units({'A', '@', 'B'}), GEncoding::kLossy},
    {"DeleteIsKept", Bytes({0x7F}), Units({0x7F}), GEncoding::kExact},
    {"BellIsFirstCharacter", Bytes({0x07, 0x06}), Units({0x07, '@'}), GEncoding::kLossy},
    {"LowControlReplaced", Bytes({0x05}), Units({'@'}), GEncoding::kLossy},
    {"HighByteReplaced", Bytes({0x80, 0xFF}), Units({'@', '@'}), GEncoding::kLossy},
};

INSTANTIATE_TEST_SUITE_P(Bytes, GASCIIDecode, ::testing::ValuesIn(kDecodeCases), testsupport::RowName());

TEST_F(GASCIIEncodingTest, ConvertIntoASCIIDispatchesOnSource) {
  GBuffer out;
  // U+00E9 has no ASCII byte, so it becomes '@' and the result is kLossy.
  EXPECT_EQ(ASCII()->Convert(Units({'a', 0x00E9, 'b'}), Unicode(), out), GEncoding::kLossy);
  EXPECT_EQ(BufferBytes(out), "a@b");
  // An ASCII source goes through UTF-16 and back: both steps' results are ORed.
  EXPECT_EQ(ASCII()->Convert(Bytes({'a', 'b'}), ASCII(), out), GEncoding::kExact);
  EXPECT_EQ(BufferBytes(out), "ab");
  // Decoding turns 0x90 into '@', which is lossy, and encoding "a@" is exact, so the combined
  // result has both bits set.
  EXPECT_EQ(ASCII()->Convert(Bytes({'a', 0x90}), ASCII(), out), GEncoding::kExact | GEncoding::kLossy);
  EXPECT_EQ(BufferBytes(out), "a@");
}

// A source encoding whose decoding fails after one character, as undecodable input does.
class FailingEncoding : public GASCIIEncoding {
public:
  // One 'A' is always produced and the result is always kFailed, which lets the test see whether
  // that partial output reaches the target.
  u32 ConvertToUnicode(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget) override {
    outTarget = Units({'A'});
    return kFailed;
  }
};

TEST_F(GASCIIEncodingTest, TwoStepConversionStopsWhenDecodingFails) {
  FailingEncoding source;
  source.AddRef();
  GBuffer out = Bytes({'k', 'e', 'p', 't'});
  // When decoding fails, the second step is not run, so the output keeps its earlier bytes rather
  // than taking the partial 'A'.
  EXPECT_EQ(source.ConvertToASCII(Bytes({'A', 'B'}), ASCII(), out), GEncoding::kFailed);
  EXPECT_EQ(BufferBytes(out), "kept");
}

TEST_F(GASCIIEncodingTest, ASCIIGlyphNamesGoThroughUnicode) {
  EXPECT_TRUE(ASCII()->HasName(GBuffer("ASCIIEncoding")));
  // Name matching is case-sensitive.
  EXPECT_FALSE(ASCII()->HasName(GBuffer("asciiencoding")));
  EXPECT_EQ(BufferBytes(ASCII()->GetName()), "ASCIIEncoding");

  GBuffer name;
  EXPECT_TRUE(ASCII()->GetGlyphName(GCharCode(static_cast<u8>('A')), name));
  EXPECT_EQ(BufferBytes(name), "A");
  EXPECT_TRUE(ASCII()->GetGlyphName(GCharCode(static_cast<u8>(' ')), name));
  EXPECT_EQ(BufferBytes(name), "space");
  // A one-byte code above 0x7F and a two-byte code both have no ASCII glyph name, and after the
  // last failure the name is left empty.
  EXPECT_FALSE(ASCII()->GetGlyphName(GCharCode(static_cast<u8>(0xE9)), name));
  EXPECT_FALSE(ASCII()->GetGlyphName(GCharCode(static_cast<u16>('A')), name));
  EXPECT_EQ(name.mLength, 0);

  GCharCode code;
  ASCII()->GetCharCode(GBuffer("A"), code);
  EXPECT_EQ(code, GCharCode(static_cast<u8>('A')));
  ASCII()->GetCharCode(GBuffer("hyphen"), code);
  EXPECT_EQ(code, GCharCode(static_cast<u8>('-')));
  // Unknown names and names outside ASCII reset the code to empty, even though it held '-' from
  // the previous lookup.
  for (const char* other : {"eacute", "A_B", "nonexistent"}) {
    ASCII()->GetCharCode(GBuffer(other), code);
    EXPECT_TRUE(code.IsEmpty()) << other;
  }
}

TEST(GEncoding, BaseConventions) {
  EXPECT_EQ(GEncoding::GetReplacementChar(), '@');
  GASCIIEncoding ascii;
  ascii.AddRef();
  // The length stops at the first NUL, so "abc\0d" gives 3.
  EXPECT_EQ(ascii.GetCStringLength("abc\0d"), 3);
  GBuffer text = Bytes({'a', 0xFF});
  // Normalize leaves these bytes as they are, including 0xFF.
  ascii.Normalize(text);
  EXPECT_EQ(Hex(text), "61 FF");
}

// Counts its destructions, to follow the references that the setters hold.
class CountedEncoding : public GASCIIEncoding {
public:
  explicit CountedEncoding(int* ioDeleted) : mDeleted(ioDeleted) {}
  ~CountedEncoding() override { ++*mDeleted; }

private:
  int* mDeleted;
};

TEST(GEncoding, SetterHoldsOneReference) {
  // The test needs that no process-wide ASCII encoding has been set yet, because it counts every
  // deletion that the setter causes.
  ASSERT_EQ(GASCIIEncoding::GetInstance(), nullptr);
  int deleted = 0;
  auto* first = new CountedEncoding(&deleted);
  GASCIIEncoding::SetInstance(first);
  EXPECT_EQ(GASCIIEncoding::GetInstance(), first);
  // The setter holds one reference, and the object is not deleted while it stays installed.
  EXPECT_EQ(first->GetRefCount(), 1);

  // Installing the installed object again keeps it alive.
  GASCIIEncoding::SetInstance(first);
  EXPECT_EQ(first->GetRefCount(), 1);

  // A holder of its own keeps the old object after it is replaced.
  first->AddRef();
  auto* second = new CountedEncoding(&deleted);
  GASCIIEncoding::SetInstance(second);
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(first->GetRefCount(), 1);
  first->Release();
  EXPECT_EQ(deleted, 1);

  // Clearing the instance drops the setter's reference to second, which deletes it, and the count
  // of deletions reaches 2.
  GASCIIEncoding::SetInstance(nullptr);
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(GASCIIEncoding::GetInstance(), nullptr);
}

}  // namespace
