// Tests of Foundation's string operations: case folding, integer values and path arithmetic.
#include "cocoa/StringFunctions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "testing/RowName.h"

namespace {

// One pair of texts with the expected results of the case-insensitive equality and containment
// tests.
struct CaseRow {
  const char* name;
  const char* left;
  const char* right;
  bool equal;
  bool contains;  // whether left contains right
};

// "STRASSE" equals "straße" only under full case folding, where ß folds to "ss"; "Different" is
// unequal yet contains its right side; an empty right side is contained in nothing.
const CaseRow kCaseRows[] = {
    {"SameText", "com.adobe.illustrator", "com.adobe.illustrator", true, true},
    {"OtherCase", "COM.Adobe.Illustrator", "com.adobe.illustrator", true, true},
    {"NonASCIILetters", "/Programme/Ärger", "/programme/ärger", true, true},
    {"FullFolding", "STRASSE", "straße", true, true},
    {"Different", "com.adobe.illustrator2", "com.adobe.illustrator", false, true},
    {"PartInPath", "/Volumes/Data/Applications/Adobe ILLUSTRATOR 2021", "Illustrator", false, true},
    {"NotInPath", "/Applications/Utilities", "Illustrator", false, false},
    {"EmptyPart", "Illustrator", "", false, false},
};

class CaseRows : public ::testing::TestWithParam<CaseRow> {};

TEST_P(CaseRows, ComparesIgnoringCase) {
  EXPECT_EQ(cocoa::CaseInsensitiveEqual(GetParam().left, GetParam().right), GetParam().equal);
  EXPECT_EQ(cocoa::CaseInsensitiveContains(GetParam().left, GetParam().right), GetParam().contains);
}

INSTANTIATE_TEST_SUITE_P(Texts, CaseRows, ::testing::ValuesIn(kCaseRows), testsupport::RowName());

struct IntegerRow {
  const char* name;
  const char* text;
  int64_t value;
};

// Reading skips leading spaces and tabs, takes an optional sign and stops at the first non-digit,
// so "25.4.1" gives 25; text with no digits, or only a sign, gives 0, and a value beyond int64_t
// is clamped to its maximum.
const IntegerRow kIntegerRows[] = {
    {"DottedVersion", "25.4.1", 25},
    {"Plain", "25", 25},
    {"Longer", "250", 250},
    {"SpaceAndTail", " \t7x", 7},
    {"Negative", "-3", -3},
    {"Plus", "+4", 4},
    {"NoDigits", "x25", 0},
    {"Empty", "", 0},
    {"SignOnly", "-", 0},
    {"TooLarge", "99999999999999999999", std::numeric_limits<int64_t>::max()},
};

class IntegerRows : public ::testing::TestWithParam<IntegerRow> {};

TEST_P(IntegerRows, ReadsTheLeadingInteger) { EXPECT_EQ(cocoa::IntegerValue(GetParam().text), GetParam().value); }

INSTANTIATE_TEST_SUITE_P(Texts, IntegerRows, ::testing::ValuesIn(kIntegerRows), testsupport::RowName());

struct ParentRow {
  const char* name;
  const char* path;
  const char* parent;
};

// A trailing slash is ignored, so "/Applications/X.app/" gives "/Applications"; an item in the
// root and the root itself give "/", and a name without a slash gives "".
const ParentRow kParentRows[] = {
    {"BundleInFolder", "/Applications/Adobe Illustrator 2021/Adobe Illustrator.app",
     "/Applications/Adobe Illustrator 2021"},
    {"TrailingSlash", "/Applications/X.app/", "/Applications"},
    {"InRoot", "/X.app", "/"},
    {"Root", "/", "/"},
    {"NameAlone", "X.app", ""},
    {"Empty", "", ""},
};

class ParentRows : public ::testing::TestWithParam<ParentRow> {};

TEST_P(ParentRows, DeletesTheLastName) {
  EXPECT_EQ(cocoa::StringByDeletingLastPathComponent(GetParam().path), GetParam().parent);
}

INSTANTIATE_TEST_SUITE_P(Paths, ParentRows, ::testing::ValuesIn(kParentRows), testsupport::RowName());

TEST(StringFunctions, ReplacesEveryOccurrence) {
  // Each occurrence is replaced, even adjacent ones ("%@%@" becomes "XX"); an empty target leaves
  // the text unchanged.
  EXPECT_EQ(cocoa::StringByReplacingOccurrences("%@ and %@%@", "%@", "X"), "X and XX");
  EXPECT_EQ(cocoa::StringByReplacingOccurrences("none", "%@", "X"), "none");
  EXPECT_EQ(cocoa::StringByReplacingOccurrences("a", "", "X"), "a");
}

}  // namespace
