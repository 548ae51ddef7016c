// Tests of identifiers: the allowed characters, the text round trip and concatenation.
#include "pplink/GIPCIdentifier.h"

#include <gtest/gtest.h>

#include "core/GException.h"
#include "core/GString.h"
#include "core/GUnicodeEncoding.h"
#include "testing/ThrowsCode.h"

namespace {

// One case for the parameterized test: name becomes the test's suffix, text is fed to every
// constructor form, and code is the exception code expected, where 0 means the text must be
// accepted.
struct IdentifierRow {
  const char* name;
  const char* text;
  u32 code;
};

class GIPCIdentifierText : public ::testing::Test, public ::testing::WithParamInterface<IdentifierRow> {};

TEST_P(GIPCIdentifierText, EveryByteIsALetterDigitOrUnderscore) {
  const IdentifierRow& row = GetParam();
  // Forms 0, 1 and 2 build the identifier from a C string, a GBuffer and a GString, so all three
  // constructors must apply the same character rule.
  for (int form = 0; form < 3; ++form) {
    const auto make = [&] {
      GIPCIdentifier id = form == 0   ? GIPCIdentifier(row.text)
                          : form == 1 ? GIPCIdentifier(GBuffer(row.text))
                                      : GIPCIdentifier(GString(row.text));
      // Reached only when construction does not throw; the stored bytes must equal the input
      // unchanged.
      EXPECT_EQ(id.GetBuffer(), GBuffer(row.text));
    };
    EXPECT_THROWS_CODE(make(), row.code) << "form " << form;
  }
}

// An empty text is accepted; a single byte above 0x7F is refused with the same 40162 as
// punctuation or a space.
const IdentifierRow kIdentifierRows[] = {
    {"AllClasses", "Az09_", 0},  {"Empty", "", 0},        {"Hyphen", "a-b", 40162},
    {"Slash", "/VorShD", 40162}, {"Space", "a b", 40162}, {"HighByte", "caf\xE9", 40162},
};

INSTANTIATE_TEST_SUITE_P(Rows, GIPCIdentifierText, ::testing::ValuesIn(kIdentifierRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GIPCIdentifier, TextOutsideAsciiFailsTheRoundTrip) {
  GBuffer units;
  // The lone unit 0x00E9 is not ASCII, so the GString built from it cannot become letter, digit or
  // underscore bytes and construction throws 40162.
  units.AppendUnit(0x00E9);
  EXPECT_THROWS_CODE(GIPCIdentifier id{GString(units, GUnicodeEncoding::GetInstance(), false)}, 40162u);
}

TEST(GIPCIdentifier, ConcatenationJoinsTheBytes) {
  EXPECT_EQ((GIPCIdentifier("VorShD") + GIPCIdentifier("GIPC_PP")).GetBuffer(), GBuffer("VorShDGIPC_PP"));
  // Joining two empty identifiers gives an empty buffer, not an error.
  EXPECT_EQ((GIPCIdentifier("") + GIPCIdentifier("")).GetBuffer(), GBuffer());
}

}  // namespace
