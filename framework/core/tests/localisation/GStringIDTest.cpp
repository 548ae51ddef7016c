// Tests of string ids: concatenation, placeholder filling, argument kinds and language fallback.
#include "core/GStringID.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/GStringTables.h"
#include "localisation/GStringTablesFixture.h"
#include "testing/RowName.h"

namespace {

using GStringIDTest = GStringTablesFixture;

std::string Text(const GStringID& inID) { return Utf8(inID.ToString()); }

// This builds a reference holding literal text rather than an id.
GStringID Literal(const char* inText) { return GStringID(GString(inText)); }

// An empty reference joined with id 2451 takes that id and gets no arguments.
TEST_F(GStringIDTest, EmptyJoinedWithAReferenceBecomesThatReference) {
  GStringID joined;
  joined += GStringID(2451);
  EXPECT_EQ(joined.GetID(), 2451u);
  EXPECT_EQ(joined.GetArgCount(), 0);
}

TEST_F(GStringIDTest, JoiningAnEmptyReferenceChangesNothing) {
  GStringID joined = Literal("ab");
  joined += GStringID();
  EXPECT_EQ(joined.GetArgCount(), 0);
  EXPECT_EQ(Text(joined), "ab");
}

// With literals, each part after the first counts as an argument and the id stays 0. Three parts
// give 2 arguments, and no table is needed to resolve "abc".
TEST_F(GStringIDTest, JoinedLiteralsResolveWithEmptyTables) {
  GStringID joined = Literal("a");
  joined += Literal("b");
  joined += Literal("c");
  EXPECT_EQ(joined.GetID(), 0u);
  EXPECT_EQ(joined.GetArgCount(), 2);
  EXPECT_EQ(Text(joined), "abc");
}

TEST_F(GStringIDTest, EachJoinedPartKeepsItsOwnArguments) {
  GStringID left = Literal("<%1>");
  left.AddStringArg(GString("x"));
  GStringID right = Literal("[%1]");
  right.AddStringArg(GString("y"));
  left += right;
  EXPECT_EQ(Text(left), "<x>[y]");
}

// A reference can be joined with itself; each copy fills its own %1.
TEST_F(GStringIDTest, JoiningAReferenceWithItselfDoublesIt) {
  GStringID id = Literal("%1!");
  id.AddStringArg(GString("a"));
  id += id;
  EXPECT_EQ(Text(id), "a!a!");
}

// One placeholder-filling case: a literal and the arguments added to it.
struct FillCase {
  const char* mName;
  const char* mLiteral;
  std::function<void(GStringID&)> mAddArgs;
  std::string mExpected;
};

class GStringIDFillTest : public GStringTablesFixture, public ::testing::WithParamInterface<FillCase> {};

TEST_P(GStringIDFillTest, FillsThePlaceholders) {
  // Both StringIDArg rows and the nested row look up this id.
  Register("enUS", 40012, "File is locked");
  GStringID id = Literal(GetParam().mLiteral);
  GetParam().mAddArgs(id);
  EXPECT_EQ(Text(id), GetParam().mExpected);
}

// An unknown id argument fills in nothing, and a placeholder beyond the arguments stays as
// written. Inserted text is not scanned for placeholders again. AddUIntArg takes an i32 and prints
// it signed, so 0xFFFFFFFF gives -1 and INT32_MIN prints in full. A literal without placeholders
// ignores its arguments.
const FillCase kFillCases[] = {
    {"MissingStringIDArgGivesEmptyText", "[%1]", [](GStringID& io) { io.AddStringIDArg(999999); }, "[]"},
    {"StringIDArg", "(%1)", [](GStringID& io) { io.AddStringIDArg(40012); }, "(File is locked)"},
    {"PlaceholderBeyondTheArgumentsStays", "%1 %3", [](GStringID& io) { io.AddStringArg(GString("x")); }, "x %3"},
    {"InsertedTextIsNotScannedAgain", "%1%2",
     [](GStringID& io) {
       io.AddStringArg(GString("%2"));
       io.AddStringArg(GString("y"));
     },
     "%2y"},
    {"ArgumentsInAnyOrder", "%2-%1",
     [](GStringID& io) {
       io.AddUIntArg(1);
       io.AddUIntArg(2);
     },
     "2-1"},
    {"UIntArgPrintsSigned", "%1", [](GStringID& io) { io.AddUIntArg(static_cast<i32>(0xFFFFFFFFu)); }, "-1"},
    {"UIntArgSmallestValue", "%1", [](GStringID& io) { io.AddUIntArg(INT32_MIN); }, "-2147483648"},
    {"NestedReference", "%1.",
     [](GStringID& io) {
       GStringID nested = Literal("<%1>");
       nested.AddStringIDArg(40012);
       io.AddIDArg(nested);
     },
     "<File is locked>."},
    {"NoPlaceholderIgnoresTheArguments", "plain", [](GStringID& io) { io.AddUIntArg(5); }, "plain"},
};

INSTANTIATE_TEST_SUITE_P(Cases, GStringIDFillTest, ::testing::ValuesIn(kFillCases), testsupport::RowName());

// English and French tables where French lacks some ids.
class GStringIDLanguageTest : public GStringTablesFixture {
protected:
  void SetUp() override {
    GStringTablesFixture::SetUp();
    Register("enUS", 100, "E100 %1");
    Register("enUS", 101, "E101");
    Register("enUS", 102, "E102");
    Register("frFR", 100, "F100 %1");
    Register("frFR", 102, "F102");
    // frFR becomes the current language; it lacks id 101.
    ASSERT_TRUE(GStringTables::SetCurrentLanguage(GString("frFR")));
  }
};

// Because the nested id 101 is missing in French, the outer text is taken from English too:
// "E100", not "F100".
TEST_F(GStringIDLanguageTest, MissingNestedIdResolvesTheWholeReferenceInEnglish) {
  GStringID id(100);
  id.AddIDArg(GStringID(101));
  EXPECT_EQ(Text(id), "E100 E101");
}

TEST_F(GStringIDLanguageTest, NestedIdsResolveInTheSameLanguage) {
  GStringID id(100);
  id.AddIDArg(GStringID(102));
  EXPECT_EQ(Text(id), "F100 F102");
}

// A reason that exists in English alone is given in English; the rest stays in the user's language.
TEST_F(GStringIDLanguageTest, StringIDArgMissingInTheLanguageIsTakenFromEnglish) {
  GStringID id(100);
  // Unlike AddIDArg, a missing id argument falls back to English for that argument alone.
  // ClearArgs lets the same reference take a new argument.
  id.AddStringIDArg(101);
  EXPECT_EQ(Text(id), "F100 E101");
  id.ClearArgs();
  id.AddStringIDArg(102);
  EXPECT_EQ(Text(id), "F100 F102");
}

TEST_F(GStringIDLanguageTest, StringIDArgMissingEverywhereDoesNotFailTheLanguage) {
  GStringID id(100);
  // Id 555 is in no table; the argument is empty and the French text is kept.
  id.AddStringIDArg(555);
  EXPECT_EQ(Text(id), "F100 ");
}

TEST_F(GStringIDLanguageTest, IdMissingEverywhereGivesEmptyText) {
  // Presetting "stale" shows that a failed lookup empties the output. Id 101 alone falls back to
  // English.
  GString out("stale");
  EXPECT_FALSE(GStringID(555).GetStringForLanguage(GString("frFR"), out));
  EXPECT_TRUE(out.IsEmpty());
  EXPECT_EQ(Text(GStringID(555)), "");
  EXPECT_EQ(Text(GStringID(101)), "E101");
}

TEST_F(GStringIDLanguageTest, FailedNestedReferenceClearsTheOutput) {
  // The nested 101 fails in French and empties the output. In English the whole reference
  // resolves.
  GStringID id = Literal("keep %1");
  id.AddIDArg(GStringID(101));
  GString out("stale");
  EXPECT_FALSE(id.GetStringForLanguage(GString("frFR"), out));
  EXPECT_TRUE(out.IsEmpty());
  EXPECT_TRUE(id.GetStringForLanguage(GString("enUS"), out));
  EXPECT_EQ(Utf8(out), "keep E101");
}

TEST_F(GStringIDTest, NeutralOnlyIdIsNotShown) {
  // A text found only in the Neutral table resolves to empty text.
  GStringTables::AddStringIfAbsent(GStringTables::FindTable(GString("Neutral")), 2000000, GString("Product"), nullptr);
  EXPECT_EQ(Text(GStringID(2000000)), "");
}

TEST_F(GStringIDTest, CopiesAreDeep) {
  GStringID original = Literal("%1 %2");
  GStringID nested = Literal("[%1]");
  nested.AddStringArg(GString("n"));
  original.AddIDArg(nested);
  original.AddStringArg(GString("s"));

  // The copy and the assignment keep their own arguments, and the nested reference's arguments
  // too, after the original and the nested reference are cleared. Self-assignment leaves the text
  // unchanged.
  GStringID copy(original);
  GStringID assigned;
  assigned = original;
  original.ClearArgs();
  nested.ClearArgs();
  EXPECT_EQ(Text(original), "%1 %2");
  EXPECT_EQ(Text(copy), "[n] s");
  EXPECT_EQ(Text(assigned), "[n] s");

  copy = copy;
  EXPECT_EQ(Text(copy), "[n] s");
}

// Arguments do not make a reference non-empty, and an empty literal counts as empty.
TEST_F(GStringIDTest, EmptyMeansNoIdAndNoLiteralWhateverTheArguments) {
  GStringID id;
  id.AddUIntArg(1);
  EXPECT_TRUE(id.IsEmpty());
  EXPECT_FALSE(GStringID(1).IsEmpty());
  EXPECT_FALSE(Literal("x").IsEmpty());
  EXPECT_TRUE(GStringID(GString()).IsEmpty());
}

}  // namespace
