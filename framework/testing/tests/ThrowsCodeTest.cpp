// Tests of the thrown-code assertion and of the row names of tables.
#include "testing/ThrowsCode.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "testing/RowName.h"

namespace {

// One case per row: a name for RowName, the call, the expected code (0 for none), whether the
// assertion should pass, and its exact message.
struct OutcomeRow {
  const char* name;
  std::function<void()> call;
  u32 expected;
  bool succeeds;
  const char* message;
};

class ThrowsCodeOutcome : public ::testing::TestWithParam<OutcomeRow> {};

// Both the outcome and the full message are checked, so success messages are tested as well as
// failures.
TEST_P(ThrowsCodeOutcome, NamesWhatWasThrown) {
  const OutcomeRow& row = GetParam();
  const ::testing::AssertionResult result = testsupport::ThrowsCode(row.call, row.expected);
  EXPECT_EQ(static_cast<bool>(result), row.succeeds);
  EXPECT_EQ(std::string(result.message()), row.message);
}

// Covers every outcome: the right code, another code, no throw where one was due and where none
// was, a standard exception, and a thrown value that is not an exception.
const OutcomeRow kOutcomeRows[] = {
    {"TheCode", [] { throw GSimpleException(40010); }, 40010, true, "threw GException 40010"},
    {"AnotherCode", [] { throw GSimpleException(40015); }, 40010, false,
     "threw GException 40015 instead of GException 40010"},
    {"NothingWhereACodeWasDue", [] {}, 40010, false, "threw nothing instead of GException 40010"},
    {"NothingWhereNothingWasDue", [] {}, 0, true, "threw nothing"},
    {"ACodeWhereNothingWasDue", [] { throw GSimpleException(2450); }, 0, false,
     "threw GException 2450 where nothing was to be thrown"},
    {"AStandardException", [] { throw std::runtime_error("broken"); }, 40010, false,
     "threw a standard exception: broken instead of GException 40010"},
    {"SomethingElse", [] { throw 7; }, 40010, false,
     "threw something that is no exception instead of GException 40010"},
};
// RowName gives each instance its row's name, as in
// Rows/ThrowsCodeOutcome.NamesWhatWasThrown/TheCode.
INSTANTIATE_TEST_SUITE_P(Rows, ThrowsCodeOutcome, ::testing::ValuesIn(kOutcomeRows), testsupport::RowName());

TEST(ThrowsCode, TheMacrosTakeStatements) {
  // The macros take whole statements: a throw, and a declaration that constructs without throwing,
  // so 0 is expected.
  EXPECT_THROWS_CODE(throw GSimpleException(40017), 40017u);
  ASSERT_THROWS_CODE(GSimpleException error(40017), 0u);
}

// A row with an mName member instead of a name field.
struct MemberNamedRow {
  std::string mName;
};

TEST(RowName, ReadsTheNameFieldOrTheMemberName) {
  const OutcomeRow row{"Field", [] {}, 0, true, ""};
  // The index 3 is passed, yet the name comes from the row's name field.
  EXPECT_EQ(testsupport::RowName()(::testing::TestParamInfo<OutcomeRow>(row, 3)), "Field");
  EXPECT_EQ(testsupport::RowName()(::testing::TestParamInfo<MemberNamedRow>(MemberNamedRow{"Member"}, 0)), "Member");
}

}  // namespace
