// Tests of conversions between the framework's encodings: empty sources across every pair, the result bits
// of two-step conversions and the glyph-name route of the byte encodings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GMacExpertEncoding.h"
#include "core/GMacRomanEncoding.h"
#include "core/GPDFDocEncoding.h"
#include "core/GStandardEncoding.h"
#include "core/GUTF8Encoding.h"
#include "core/GWinAnsiEncoding.h"
#include "testing/EncodingFixtures.h"
#include "testing/RowName.h"
#include "testing/TestEncodings.h"
#include "testing/TestText.h"

namespace {

using namespace testsupport;

// The eight encoding objects, made in the framework start's order for each test and released afterwards.
class GCustomEncodingTest : public ::testing::Test {
protected:
  void SetUp() override {
    mEncodings = std::make_unique<TestEncodings>();
    mAll = {GASCIIEncoding::GetInstance(),   GMacRomanEncoding::GetInstance(), GPDFDocEncoding::GetInstance(),
            GUnicodeEncoding::GetInstance(), TestEncodings::MacExpert(),       TestEncodings::Standard(),
            GUTF8Encoding::GetInstance(),    GWinAnsiEncoding::GetInstance()};
    for (GEncoding* encoding : mAll)
      ASSERT_NE(encoding, nullptr) << "an encoding was installed before the test";
  }
  void TearDown() override { mEncodings.reset(); }

  std::unique_ptr<TestEncodings> mEncodings;
  std::vector<GEncoding*> mAll;
};

TEST_F(GCustomEncodingTest, EmptySourceIsExactInEveryPair) {
  ASSERT_EQ(mAll.size(), 8u);
  for (GEncoding* source : mAll) {
    for (GEncoding* target : mAll) {
      GBuffer out = Bytes({'x', 'y'});
      EXPECT_EQ(target->Convert(GBuffer(), source, out), GEncoding::kExact)
          << BufferBytes(source->GetName()) << " to " << BufferBytes(target->GetName());
      EXPECT_EQ(out.mLength, 0) << BufferBytes(source->GetName()) << " to " << BufferBytes(target->GetName());
    }
  }
}

TEST_F(GCustomEncodingTest, ExactDecodingAndLossyEncodingIsThree) {
  GBuffer out;
  // MacRoman 0x8E is e with acute accent, which ASCII lacks.
  EXPECT_EQ(GASCIIEncoding::GetInstance()->Convert(Bytes({0x8E}), GMacRomanEncoding::GetInstance(), out),
            GEncoding::kExact | GEncoding::kLossy);
  EXPECT_EQ(BufferBytes(out), "@");
}

struct RouteCase {
  const char* name;
  GBuffer units;
  GBuffer bytes;
  u32 result;
};

void PrintTo(const RouteCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class GCustomEncodingRoute : public GCustomEncodingTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(GCustomEncodingRoute, UnicodeIntoPDFDoc) {
  const RouteCase& c = GetParam();
  GBuffer out = Bytes({'s', 't', 'a', 'l', 'e'});
  EXPECT_EQ(GPDFDocEncoding::GetInstance()->Convert(c.units, GUnicodeEncoding::GetInstance(), out), c.result);
  EXPECT_EQ(Hex(out), Hex(c.bytes));
}

const RouteCase kRouteCases[] = {
    // Direct: PDFDoc has the character itself.
    {"Direct", Units({'A', 0x00E9}), Bytes({'A', 0xE9}), GEncoding::kExact},
    // Minus decodes from no PDFDoc code, but PDFDoc's glyph "minus" is 0x8A.
    {"MinusByGlyphName", Units({0x2212}), Bytes({0x8A}), GEncoding::kExact},
    {"FractionAndMinusByGlyphName", Units({0x2044, 0x2212}), Bytes({0x87, 0x8A}), GEncoding::kExact},
    // A character with neither a code nor a glyph of the same name keeps the direct lossy output.
    {"NoRouteKeepsDirectOutput", Units({'a', 0x4E00, 0x2212}), Bytes({'a', '@', '@'}), GEncoding::kLossy},
};

INSTANTIATE_TEST_SUITE_P(Texts, GCustomEncodingRoute, ::testing::ValuesIn(kRouteCases), testsupport::RowName());

TEST_F(GCustomEncodingTest, ByteSourcesRouteByteByByte) {
  // PDFDoc 0x87 is the glyph "fraction" but decodes to U+00F7, which Standard lacks; Standard has
  // "fraction" at 0xA4.
  GStandardEncoding standard;
  standard.AddRef();
  GBuffer out;
  EXPECT_EQ(standard.Convert(Bytes({'a', 0x87}), GPDFDocEncoding::GetInstance(), out), GEncoding::kExact);
  EXPECT_EQ(Hex(out), "61 A4");
}

TEST_F(GCustomEncodingTest, UnicodeIntoWinAnsiWithoutRouteIsLossy) {
  GBuffer out;
  EXPECT_EQ(GWinAnsiEncoding::GetInstance()->Convert(Units({0x4E00}), GUnicodeEncoding::GetInstance(), out),
            GEncoding::kLossy);
  EXPECT_EQ(BufferBytes(out), "@");
}

}  // namespace
