// Tests of the strings table reader.
#include "cocoa/StringsFile.h"

#include <gtest/gtest.h>

#include <map>

#include "testing/RowName.h"

namespace {

// One strings text, whether it should parse, and the whole table expected afterwards.
struct TableRow {
  const char* name;
  const char* text;
  bool read;
  std::map<std::string, std::string> table;
};

// A later duplicate key replaces the earlier one and a leading UTF-8 byte-order mark is skipped;
// any fault fails the read, and even a good pair before the fault is not kept.
const TableRow kTableRows[] = {
    {"PairsAndComments",
     "/* texts */\n\"PaneTitle\" = \"Choose %@\";\n// a line comment\n\"Browse\"=\"Browse\xE2\x80\xA6\";",
     true,
     {{"PaneTitle", "Choose %@"}, {"Browse", "Browse\xE2\x80\xA6"}}},
    {"Escapes", R"("Quote" = "say \"hi\"\n\ttab\\";)", true, {{"Quote", "say \"hi\"\n\ttab\\"}}},
    {"ByteOrderMark", "\xEF\xBB\xBF\"A\" = \"B\";", true, {{"A", "B"}}},
    {"Empty", "  /* nothing */ ", true, {}},
    {"LaterKeyWins", "\"A\" = \"1\"; \"A\" = \"2\";", true, {{"A", "2"}}},
    {"UnclosedString", "\"A\" = \"B;", false, {}},
    {"MissingSemicolon", "\"A\" = \"B\" \"C\" = \"D\";", false, {}},
    {"MissingEquals", "\"A\" \"B\";", false, {}},
    {"UnknownEscape", R"("A" = "\q";)", false, {}},
    {"UnclosedComment", "\"A\" = \"B\"; /* open", false, {}},
    {"GoodPairBeforeAFault", "\"A\" = \"B\"; C = \"D\";", false, {}},
};

class StringsTableRows : public ::testing::TestWithParam<TableRow> {};

TEST_P(StringsTableRows, ReadsTheWholeTableOrNothing) {
  // The table starts with a pair that no text contains, so the expected tables show it is replaced
  // on success and left empty on failure, never merged.
  std::map<std::string, std::string> table{{"left", "over"}};
  EXPECT_EQ(cocoa::ParseStringsTable(GetParam().text, table), GetParam().read);
  EXPECT_EQ(table, GetParam().table);
}

INSTANTIATE_TEST_SUITE_P(Tables, StringsTableRows, ::testing::ValuesIn(kTableRows), testsupport::RowName());

}  // namespace
