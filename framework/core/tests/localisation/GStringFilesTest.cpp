// Tests of the localised string files: the reader, the file-name filter and loading by language.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "GStringTablesFixture.h"
#include "core/GException.h"
#include "core/GPathName.h"
#include "core/GPlatform.h"
#include "core/GStringFileReader.h"
#include "testing/RowName.h"

namespace {

// String tables plus the platform and a fresh folder for string files; the string files are switched off
// again afterwards.
class GStringFilesTest : public GStringFilesFixture {
protected:
  void TearDown() override {
    // The empty path, empty prefix and zero numbers are passed before the base fixture's teardown.
    GStringTables::ConfigureStringFiles(GPathName(), GString(), 0, 0, 0);
    GStringFilesFixture::TearDown();
  }

  // The bytes are written unchanged and replace any earlier file of that name. The full path is
  // returned.
  std::string Write(const std::string& inName, const std::string& inBytes) {
    const std::string path = mFolder + "/" + inName;
    std::ofstream(path, std::ios::binary) << inBytes;
    return path;
  }

  // Parses inBytes as a string file.
  void Parse(const std::string& inBytes) {
    // Every call writes the same file.lng, overwriting the previous one, while the tables keep
    // what earlier parses added.
    GStringFileReader reader(GPathName(Write("file.lng", inBytes).c_str()));
    reader.Parse();
  }

  // The text of inID in inLanguage's table without loading string files; "<absent>" when missing.
  static std::string Text(const char* inLanguage, u32 inID) {
    // GetOrCreateTable makes an empty table for an unknown language, so that case also gives
    // "<absent>".
    GStringTable* table = GStringTables::GetOrCreateTable(GString(inLanguage));
    i32 slot;
    if (table->Find(inID, slot) < 0)
      return "<absent>";
    return Utf8(table->ValueAt(slot).mText);
  }

  static GEncoding* EncodingOf(const char* inLanguage, u32 inID) {
    GStringTable* table = GStringTables::GetOrCreateTable(GString(inLanguage));
    i32 slot;
    // nullptr means either that the id is missing or that it is stored with no encoding.
    return table->Find(inID, slot) < 0 ? nullptr : table->ValueAt(slot).mEncoding;
  }
};

struct Expected {
  const char* mLanguage;
  u32 mID;
  const char* mText;
};

struct ReaderCase {
  const char* mName;
  const char* mFile;
  std::vector<Expected> mExpected;
};

// This header is put in front of each row whose file does not itself begin with "StringTable".
const char kHeader[] = "StringTable enUS WinAnsiEncoding\n";

// The block header "French" fills table frFR, not a table named "French". "Next" takes the
// previous id plus one and starts again at 1 in a new block. A line starting with a quote
// continues the text. An empty line ends the text, and a quote after it ends the block. A
// non-numeric id reads as 0. \n gives CR. ZQ_OS_MACOSX counts as defined and ZQ_OS_LINUX does not.
// An unknown word ends the block.
const ReaderCase kReaderCases[] = {
    {"LanguageWordFrench",
     "StringTable French WinAnsiEncoding\nString 1, \"Bonjour\"\nEndStringTable\n",
     {{"frFR", 1, "Bonjour"}, {"French", 1, "<absent>"}}},
    {"QuotedNeutral", "StringTable \"Neutral\" UTF8Encoding\nString 2, \"n\"\nEndStringTable\n", {{"Neutral", 2, "n"}}},
    {"NextCountsFromTheLastIdAndRestartsPerBlock",
     "StringTable enUS WinAnsiEncoding\nString 100, \"a\"\nString Next, \"b\"\nString Next, \"c\"\n"
     "String Next, \"d\"\nEndStringTable\nStringTable deDE WinAnsiEncoding\nString Next, \"e\"\nEndStringTable\n",
     {{"enUS", 100, "a"}, {"enUS", 101, "b"}, {"enUS", 102, "c"}, {"enUS", 103, "d"}, {"deDE", 1, "e"}}},
    {"ContinuedLinesAreJoined",
     "String 5, \"first \" ignored\n  \t\"second\" also ignored\nString 6, \"x\"\n",
     {{"enUS", 5, "first second"}, {"enUS", 6, "x"}}},
    // Each entry's text alone, whatever the longer or continued texts before it held.
    {"EachTextStandsAlone",
     "String 1, \"a longer first text\"\n\" continued\"\nString 2, \"b\"\nString 3, \"\"\n\"c\"\n"
     "String 4, \"d\"\n",
     {{"enUS", 1, "a longer first text continued"}, {"enUS", 2, "b"}, {"enUS", 3, "c"}, {"enUS", 4, "d"}}},
    {"EmptyLineEndsTextAndNextQuoteEndsBlock",
     "String 5, \"a\"\n\n\"b\"\nString 6, \"c\"\n",
     {{"enUS", 5, "a"}, {"enUS", 6, "<absent>"}}},
    {"QuoteBelowIdGivesEmptyText", "String 7,\n\"x\"\nString 8, \"y\"\n", {{"enUS", 7, ""}, {"enUS", 8, "<absent>"}}},
    {"IdThatIsNoNumberGivesZero", "String abc \"z\"\n", {{"enUS", 0, "z"}}},
    {"Escapes", "String 1, \"a\\tb\\nc\\\"d\\\\e\\'\"\n", {{"enUS", 1, "a\tb\rc\"d\\e'"}}},
    {"IfdefOfThisPlatformKeepsLines",
     "#ifdef ZQ_OS_MACOSX\nString 1, \"mac\"\n#endif\nString 2, \"after\"\n",
     {{"enUS", 1, "mac"}, {"enUS", 2, "after"}}},
    {"IfndefSkipsNestedConditionals",
     "#ifndef ZQ_OS_MACOSX\nString 1, \"x\"\n#ifdef WIN\nString 2, \"y\"\n#endif\nString 3, \"z\"\n#endif\n"
     "String 4, \"kept\"\n",
     {{"enUS", 1, "<absent>"}, {"enUS", 2, "<absent>"}, {"enUS", 3, "<absent>"}, {"enUS", 4, "kept"}}},
    {"IfdefOfAnotherPlatformSkips",
     "#ifdef ZQ_OS_LINUX\nString 1, \"x\"\n#endif\nString 2, \"y\"\n",
     {{"enUS", 1, "<absent>"}, {"enUS", 2, "y"}}},
    {"UnclosedSkipEndsTheFile", "#ifndef ZQ_OS_MACOSX\nString 1, \"x\"\n", {{"enUS", 1, "<absent>"}}},
    {"LineComment", "// String 1, \"x\"\nString 2, \"y\"\n", {{"enUS", 1, "<absent>"}, {"enUS", 2, "y"}}},
    {"BlockComments",
     "/* String 1, \"no\" */\nString 2, \"yes\"\n/*x*/ String 3, \"no\" */ String 4, \"yes\"\n"
     "/* c */String 5, \"back\"\n",
     {{"enUS", 1, "<absent>"}, {"enUS", 2, "yes"}, {"enUS", 3, "<absent>"}, {"enUS", 4, "yes"}, {"enUS", 5, "back"}}},
    {"UnknownWordEndsTheBlock",
     "String 1, \"a\"\nOops\nString 2, \"b\"\nEndStringTable\n",
     {{"enUS", 1, "a"}, {"enUS", 2, "<absent>"}}},
    // The bytes after "*/" go back as they were read, however normalisation changes their length: here the
    // rest of the closing word is a line comment (U+FB2C grows to three characters, A and U+030A shrink to
    // one), so the entry after it belongs to the block.
    {"CommentRestThatGrowsWhenNormalised",
     "StringTable enUS UTF8Encoding\n/* x *///\xEF\xAC\xAC\nString 1, \"kept\"\nEndStringTable\n",
     {{"enUS", 1, "kept"}}},
    {"CommentRestThatShrinksWhenNormalised",
     "StringTable enUS UTF8Encoding\n/* x *///A\xCC\x8A\nString 1, \"kept\"\nEndStringTable\n",
     {{"enUS", 1, "kept"}}},
};

class GStringFileReaderTest : public GStringFilesTest, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(GStringFileReaderTest, FillsTheTables) {
  const ReaderCase& row = GetParam();
  const std::string file = row.mFile;
  // rfind from position 0 works as a starts-with test.
  Parse(file.rfind("StringTable", 0) == 0 ? file : kHeader + file);
  for (const Expected& expected : row.mExpected)
    EXPECT_EQ(Text(expected.mLanguage, expected.mID), expected.mText) << expected.mLanguage << " " << expected.mID;
}

INSTANTIATE_TEST_SUITE_P(Files, GStringFileReaderTest, ::testing::ValuesIn(kReaderCases), testsupport::RowName());

// Outside a block nothing is a comment or a directive: the word "StringTable" in a comment starts a block,
// and a conditional around a block has no effect.
TEST_F(GStringFilesTest, CommentsAndConditionalsBetweenBlocksAreOrdinaryWords) {
  // The words after "//" still start an enUS block, and the deDE block inside #ifndef ZQ_OS_MACOSX
  // is loaded anyway.
  Parse(
      "// not a StringTable enUS WinAnsiEncoding\nString 9, \"in\"\nEndStringTable\n"
      "#ifndef ZQ_OS_MACOSX\nStringTable deDE WinAnsiEncoding\nString 10, \"t\"\nEndStringTable\n#endif\n");
  EXPECT_EQ(Text("enUS", 9), "in");
  EXPECT_EQ(Text("deDE", 10), "t");
}

TEST_F(GStringFilesTest, TextsKeepTheBlocksEncodingAndReplaceEntries) {
  // The built-in text is replaced by the file's text. An unknown encoding name still loads the
  // entry, with a nullptr encoding.
  Register("enUS", 3, "built in");
  Parse(
      "StringTable enUS WinAnsiEncoding\nString 3, \"from file\"\nEndStringTable\n"
      "StringTable frFR NoSuchEncoding\nString 4, \"x\"\nEndStringTable\n");
  EXPECT_EQ(Text("enUS", 3), "from file");
  EXPECT_EQ(EncodingOf("enUS", 3), GWinAnsiEncoding::GetInstance());
  EXPECT_EQ(Text("frFR", 4), "x");
  EXPECT_EQ(EncodingOf("frFR", 4), nullptr);
}

TEST_F(GStringFilesTest, ByteOrderMarksSelectTheFilesEncoding) {
  // With the UTF-8 byte-order mark, the text is kept as the same UTF-8 bytes.
  Parse("\xEF\xBB\xBFStringTable frFR UTF8Encoding\nString 1, \"Caf\xC3\xA9\"\nEndStringTable\n");
  EXPECT_EQ(Text("frFR", 1), "Caf\xC3\xA9");

  const std::string ascii =
      "StringTable deDE UnicodeEncoding\r\nString 2, \"Gr\xFC\xDF\"\r\n/* c */String 3, \"back\"\r\nEndStringTable\r\n";
  std::string utf16 = "\xFF\xFE";
  // Each byte is followed by a zero byte, making UTF-16LE whose units equal the bytes. The two
  // high bytes therefore read back as two-byte UTF-8 sequences, and the lines end in CRLF.
  for (char c : ascii) {
    utf16 += c;
    utf16 += '\0';
  }
  Parse(utf16);
  EXPECT_EQ(Text("deDE", 2), "Gr\xC3\xBC\xC3\x9F");
  EXPECT_EQ(EncodingOf("deDE", 2), GUnicodeEncoding::GetInstance());
  EXPECT_EQ(Text("deDE", 3), "back") << "the rest of a closing comment word goes back in whole units";
}

// A closing comment word whose rest grows under normalisation once stepped back before the comment and read
// it again for ever; the child process is stopped by an alarm if the language's first use does not return.
TEST_F(GStringFilesTest, CommentRestThatGrowsDoesNotHangTheFirstUseOfALanguage) {
  // This is a file for prefix CSP and language "a", whose header names an encoding "b".
  Write("CSP_a.lng", "\xEF\xBB\xBFStringTable a b\n/* */\xEF\xAC\xAC\xEF\xAC\xAC");
  GStringTables::ConfigureStringFiles(GPathName(mFolder.c_str()), GString("CSP"), 0, 0, 0);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The block runs in a child process. If the alarm fires after 20 seconds, the child does not
  // exit with code 0 and the test fails. Exit code 0 also needs the table for "a" to exist.
  EXPECT_EXIT(
      {
        alarm(20);
        GStringTables::SetCurrentLanguage(GString("a"));
        std::exit(GStringTables::FindTable(GString("a")) != nullptr ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(GStringFilesTest, MissingFileThrowsFromParse) {
  GStringFileReader reader(GPathName((mFolder + "/missing.lng").c_str()));
  // Constructing the reader for a missing file is not expected to throw; Parse is.
  EXPECT_THROW(reader.Parse(), GException);
}

struct FilterCase {
  const char* mName;
  const char* mFile;
  const char* mPrefix;
  u32 mLowest;
  u32 mHighest;
  u32 mDigits;
  const char* mLanguage;
  bool mAccepted;
};

// Names are upper-cased before matching, so a lower-case file name matches but a lower-case prefix
// never does. The language may appear anywhere after the prefix, and the extension must be .lng.
// With 3 digits and the range 10 to 20, "012" gives 12 and "020" gives 20, both accepted, while
// "021" is rejected. "CSPFRFR" has 7 characters, fewer than the 3 + 2 + 4 needed.
const FilterCase kFilterCases[] = {
    {"PluginSettings", "CSP_frFR.lng", "CSP", 0, 0, 0, "frFR", true},
    {"NameIsUpperCased", "csp_frFR.LNG", "CSP", 0, 0, 0, "frFR", true},
    {"LanguageAnywhere", "CSPxFRFRy.lng", "CSP", 0, 0, 0, "frFR", true},
    {"OtherLanguage", "CSP_enUS.lng", "CSP", 0, 0, 0, "frFR", false},
    {"OtherExtension", "CSP_frFR.txt", "CSP", 0, 0, 0, "frFR", false},
    {"LowerCasePrefixNeverMatches", "csp_frFR.lng", "csp", 0, 0, 0, "frFR", false},
    {"NonASCIIName", "CSP\xC3\xA9_frFR.lng", "CSP", 0, 0, 0, "frFR", false},
    {"NumberInRange", "CSP012frFR.lng", "CSP", 10, 20, 3, "frFR", true},
    {"NumberAtTheTop", "CSP020frFR.lng", "CSP", 10, 20, 3, "frFR", true},
    {"NumberOutOfRange", "CSP021frFR.lng", "CSP", 10, 20, 3, "frFR", false},
    {"TooShortForPrefixDigitsAndLanguage", "CSPFRFR.lng", "CSP", 0, 0, 2, "frFR", false},
};

class GStringFileFilterTest : public GStringFilesTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(GStringFileFilterTest, AcceptsByPrefixNumberAndLanguage) {
  const FilterCase& row = GetParam();
  // The name is read as UTF-8, so the non-ASCII row holds real characters. The folder "/strings/"
  // need not exist for the name to be judged.
  const GString file(GBuffer(row.mFile), GUTF8Encoding::GetInstance(), false);
  EXPECT_EQ(GStringTables::IsStringFileFor(GPathName(GString("/strings/") += file), GString(row.mPrefix), row.mLowest,
                                           row.mHighest, row.mDigits, GString(row.mLanguage)),
            row.mAccepted);
}

INSTANTIATE_TEST_SUITE_P(Names, GStringFileFilterTest, ::testing::ValuesIn(kFilterCases), testsupport::RowName());

// A language's files are parsed on its first use: a file for "frFR" may also replace built-in "enUS" texts,
// files of other languages, hidden files and files of subfolders are left alone, and the language is not searched
// again.
TEST_F(GStringFilesTest, FirstUseOfALanguageLoadsItsFilesOnce) {
  Register("enUS", 1, "Hello");
  Register("enUS", 2, "Bye");
  // The file's English block goes into enUS and replaces the registered "Bye", although only frFR
  // is being loaded.
  Write("CSP_frFR.lng",
        "StringTable French WinAnsiEncoding\nString 1, \"Bonjour\"\nEndStringTable\n"
        "StringTable English WinAnsiEncoding\nString 2, \"Bye from frFR\"\nEndStringTable\n");
  Write("CSP_deDE.lng", "StringTable German WinAnsiEncoding\nString 1, \"Hallo\"\nEndStringTable\n");
  ASSERT_EQ(mkdir((mFolder + "/sub").c_str(), 0700), 0);
  Write("sub/CSP_frFR.lng", "StringTable frFR WinAnsiEncoding\nString 3, \"deep\"\nEndStringTable\n");
  Write(".CSP_frFR.lng", "StringTable frFR WinAnsiEncoding\nString 4, \"hidden\"\nEndStringTable\n");
  GStringTables::ConfigureStringFiles(GPathName(mFolder.c_str()), GString("CSP"), 0, 0, 0);

  ASSERT_TRUE(GStringTables::SetCurrentLanguage(GString("frFR")));
  EXPECT_EQ(Utf8(GStringTables::GetString(1)), "Bonjour");
  EXPECT_EQ(Text("enUS", 2), "Bye from frFR");
  EXPECT_EQ(Text("frFR", 3), "<absent>");
  EXPECT_EQ(Text("frFR", 4), "<absent>");
  // FindTable is deDE's first use and finds a table.
  EXPECT_NE(GStringTables::FindTable(GString("deDE")), nullptr);

  // Rewriting the file and switching away and back does not parse it again: frFR keeps "Bonjour".
  Write("CSP_frFR.lng", "StringTable frFR WinAnsiEncoding\nString 1, \"changed\"\nEndStringTable\n");
  GStringTables::SetCurrentLanguage(GString("enUS"));
  GStringTables::SetCurrentLanguage(GString("frFR"));
  EXPECT_EQ(Text("frFR", 1), "Bonjour");
}

// frFR is asked for before configuration and stays without a table even after its file can be
// found. deDE is first asked for after configuration and is loaded.
TEST_F(GStringFilesTest, LanguageAskedForBeforeConfigurationIsNotSearchedAgain) {
  Write("CSP_frFR.lng", "StringTable frFR WinAnsiEncoding\nString 1, \"Bonjour\"\nEndStringTable\n");
  Write("CSP_deDE.lng", "StringTable deDE WinAnsiEncoding\nString 1, \"Hallo\"\nEndStringTable\n");
  EXPECT_EQ(GStringTables::FindTable(GString("frFR")), nullptr);
  GStringTables::ConfigureStringFiles(GPathName(mFolder.c_str()), GString("CSP"), 0, 0, 0);
  EXPECT_EQ(GStringTables::FindTable(GString("frFR")), nullptr);
  EXPECT_NE(GStringTables::FindTable(GString("deDE")), nullptr);
}

// LoadStringFiles returns how many files it loaded. That is 0 for an empty path, a missing folder
// and a path that names a file, and 1 for the folder holding one matching file.
TEST_F(GStringFilesTest, NoFolderGivesNoFiles) {
  Write("CSP_frFR.lng", "StringTable frFR WinAnsiEncoding\nString 1, \"x\"\nEndStringTable\n");
  const GString prefix("CSP");
  const GString language("frFR");
  EXPECT_EQ(GStringTables::LoadStringFiles(GPathName(), prefix, 0, 0, 0, language), 0);
  EXPECT_EQ(GStringTables::LoadStringFiles(GPathName((mFolder + "/none").c_str()), prefix, 0, 0, 0, language), 0);
  EXPECT_EQ(GStringTables::LoadStringFiles(GPathName((mFolder + "/CSP_frFR.lng").c_str()), prefix, 0, 0, 0, language),
            0);
  EXPECT_EQ(GStringTables::LoadStringFiles(GPathName(mFolder.c_str()), prefix, 0, 0, 0, language), 1);
}

}  // namespace
