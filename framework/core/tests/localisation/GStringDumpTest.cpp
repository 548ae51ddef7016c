// Tests of the string table dump: the control file, the run folder, the files' names, marks and lines, and
// reading the dump back.
#include <gtest/gtest.h>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/GPlatformEncoding.h"
#include "core/GPrefFileModule.h"
#include "core/GStringFileReader.h"
#include "localisation/GStringDumpFixture.h"
#include "testing/RowName.h"

namespace {

using GStringDumpTest = GStringDumpFixture;

// The first line of a dumped file (up to its CR), read as UTF-16 after a mark FF FE, else as bytes.
struct FileStart {
  bool mHasMark;
  std::string mFirstLine;
};

// With the FF FE mark, reading starts at offset 2 and takes every second byte, the low byte of
// each UTF-16LE unit. That is enough for the ASCII header lines checked here. Reading stops at the
// first CR or at the end. Example: bytes FF FE 'A' 00 'b' 00 CR 00 give mHasMark true and "Ab".
FileStart StartOf(const std::string& inBytes) {
  FileStart start{inBytes.compare(0, 2, "\xFF\xFE") == 0, std::string()};
  const size_t step = start.mHasMark ? 2 : 1;
  for (size_t i = start.mHasMark ? 2 : 0; i < inBytes.size() && inBytes[i] != '\r'; i += step)
    start.mFirstLine += inBytes[i];
  return start;
}

// The bytes are read in inEncoding, and that same encoding is stored with the string. With nullptr
// they are read as UTF-8 and stored with no encoding, which the read-back test expects to stay
// nullptr.
void SetText(const char* inLanguage, u32 inID, const char* inBytes, GEncoding* inEncoding) {
  GEncoding* bytesEncoding = inEncoding != nullptr ? inEncoding : GUTF8Encoding::GetInstance();
  GStringTables::SetString(GStringTables::GetOrCreateTable(GString(inLanguage)), inID,
                           GString(GBuffer(inBytes), bytesEncoding, true), inEncoding);
}

// The UTC stamp of the run folder for the time inTime, without the process id.
std::string Stamp(time_t inTime) {
  // gmtime_r gives UTC fields. tm_mon counts from 0 and tm_year from 1900, hence the +1 and +1900.
  // The result has the form UTC_DDMMYYYY_HHMM_ with every field zero-padded, and the process id
  // follows it in the folder name.
  tm fields{};
  gmtime_r(&inTime, &fields);
  char text[64];
  std::snprintf(text, sizeof text, "UTC_%02d%02d%04d_%02d%02d_", fields.tm_mday, fields.tm_mon + 1,
                fields.tm_year + 1900, fields.tm_hour, fields.tm_min);
  return text;
}

// With no control file, FindDumpControlFile returns false but still sets control to where the file
// would be, the folder beside Host.app. The dump that follows creates nothing in that folder.
TEST_F(GStringDumpTest, WithoutControlFileNothingIsWritten) {
  Register("enUS", 1, "Hello");
  GPathName control;
  EXPECT_FALSE(GStringTables::FindDumpControlFile(control));
  EXPECT_EQ(control, GPathName(ControlFile().c_str()));
  GStringTables::DumpStringFiles(GString("Run"));
  EXPECT_EQ(Names(mFolder), std::vector<std::string>{"Host.app"});
}

struct ControlPlaceCase {
  const char* mName;
  // This path is appended to mFolder to form the application's special folder.
  const char* mApplication;  // below the test folder
};

const ControlPlaceCase kControlPlaceCases[] = {
    {"BundleItself", "/Host.app"},
    {"ExecutableInsideTheBundle", "/Host.app/Contents/MacOS/Host"},
    {"FolderInsideTheBundle", "/Host.app/Contents/MacOS"},
};

class GStringDumpControlPlaceTest : public GStringDumpFixture,
                                    public ::testing::WithParamInterface<ControlPlaceCase> {};

// The control file lies in the folder that holds the host's bundle, wherever inside the bundle the
// application's special folder points.
TEST_P(GStringDumpControlPlaceTest, ControlFileLiesBesideTheBundle) {
  // An empty control file is enough for FindDumpControlFile to find it.
  WriteBytes(ControlFile(), "");
  GFileSystem::SetSpecialFolder(kApplicationFolder, GPathName((mFolder + GetParam().mApplication).c_str()));
  GPathName control;
  EXPECT_TRUE(GStringTables::FindDumpControlFile(control));
  EXPECT_EQ(control, GPathName(ControlFile().c_str()));
}

INSTANTIATE_TEST_SUITE_P(Places, GStringDumpControlPlaceTest, ::testing::ValuesIn(kControlPlaceCases),
                         testsupport::RowName());

// An empty control file gets its own folder as the output folder, and the dump goes into a run folder
// named after the run, the UTC minute and the process.
TEST_F(GStringDumpTest, EmptyControlFileGetsItsFolderAndTheRunFolderIsNamed) {
  Register("enUS", 2450, "General Exception");
  GStringTables::AddStringIfAbsent(GStringTables::GetOrCreateTable(GString("Neutral")), 2000000,
                                   GString("Vorlund Sendric_RU2021"), nullptr);
  WriteBytes(ControlFile(), "");
  // The two times bracket the dump. If a minute boundary is crossed while it runs, the run
  // folder's stamp still matches one of them.
  const time_t before = time(nullptr);
  GStringTables::DumpStringFiles(GString("Vorlund Sendric_RU2021"));
  const time_t after = time(nullptr);

  // The control file is read back in Unicode. The dump has stored mFolder as General/OutputFolder
  // and rewritten the file with the FF FE mark.
  GPrefFileModule prefs(GPathName(ControlFile().c_str()), GUnicodeEncoding::GetInstance());
  EXPECT_EQ(GPathName(prefs.GetValue(GBuffer("General"), GBuffer("OutputFolder"))), GPathName(mFolder.c_str()));
  EXPECT_EQ(ReadBytes(ControlFile()).compare(0, 2, "\xFF\xFE"), 0);

  const std::vector<std::string> runs = Names(mFolder + "/StringFiles");
  ASSERT_EQ(runs.size(), 1u);
  const std::string pid = std::to_string(getpid());
  const std::string prefix = "strings from run Vorlund Sendric_RU2021 ";
  EXPECT_TRUE(runs[0] == prefix + Stamp(before) + pid || runs[0] == prefix + Stamp(after) + pid) << runs[0];
  // There is one file per language table, each numbered 0. Names sort by byte, so "Neutral" comes
  // before "enUS".
  EXPECT_EQ(Names(mFolder + "/StringFiles/" + runs[0]),
            (std::vector<std::string>{"TVK__StringFile_Neutral_0.lng", "TVK__StringFile_enUS_0.lng"}));
}

TEST_F(GStringDumpTest, OutputFolderOfTheControlFileIsUsedAndTheFileStaysUnchanged) {
  Register("enUS", 1, "Hello");
  const std::string elsewhere = mFolder + "/elsewhere";
  {
    // The scope ends the module after Flush, so the control file's bytes are final before they are
    // captured.
    GPrefFileModule prefs(GPathName(ControlFile().c_str()), GUnicodeEncoding::GetInstance());
    prefs.SetValue(GBuffer("General"), GBuffer("OutputFolder"), GString(elsewhere.c_str()));
    prefs.Flush();
  }
  const std::string control = ReadBytes(ControlFile());
  GStringTables::DumpStringFiles(GString("Run"));
  // A control file that already names an output folder stays byte-for-byte unchanged. The run
  // folder is made only under that folder, and none under mFolder.
  EXPECT_EQ(ReadBytes(ControlFile()), control);
  EXPECT_TRUE(Names(mFolder + "/StringFiles").empty());
  const std::vector<std::string> runs = Names(elsewhere + "/StringFiles");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(Names(elsewhere + "/StringFiles/" + runs[0]), std::vector<std::string>{"TVK__StringFile_enUS_0.lng"});
}

// A dump that cannot make its folder ends quietly and leaves the control file as it was.
TEST_F(GStringDumpTest, OutputFolderBelowAFileEndsTheDumpQuietly) {
  Register("enUS", 1, "Hello");
  // "plain" is a file, so no folder can be created below it.
  WriteBytes(mFolder + "/plain", "x");
  {
    GPrefFileModule prefs(GPathName(ControlFile().c_str()), GUnicodeEncoding::GetInstance());
    prefs.SetValue(GBuffer("General"), GBuffer("OutputFolder"), GString((mFolder + "/plain/below").c_str()));
    prefs.Flush();
  }
  const std::string control = ReadBytes(ControlFile());
  EXPECT_NO_THROW(GStringTables::DumpStringFiles(GString("Run")));
  EXPECT_EQ(ReadBytes(mFolder + "/plain"), "x");
  EXPECT_EQ(ReadBytes(ControlFile()), control);
}

TEST_F(GStringDumpTest, EntriesAreSortedByIdAndQuotedWithEscapes) {
  Register("enUS", 7, "a\rb\"c");
  Register("enUS", 2, "x\\y\tz");
  Register("enUS", 30, "last");
  GStringTables::WriteStringFiles(GPathName(mFolder.c_str()));
  EXPECT_EQ(ReadBytes(mFolder + "/TVK__StringFile_enUS_0.lng"),
            "StringTable enUS WinAnsiEncoding\r"
            "\tString\t2,\t\"x\\\\y\\tz\"\r"
            "\tString\t7,\t\"a\\nb\\\"c\"\r"
            "\tString\t30,\t\"last\"\r"
            "EndStringTable\r");
}

TEST_F(GStringDumpTest, WithoutPrefixNamesBeginWithTheStringFileWord) {
  // With an empty prefix, file names start directly with "__StringFile_".
  GStringTables::SetDumpFilePrefix(GString());
  Register("enUS", 1, "Hello");
  GStringTables::WriteStringFiles(GPathName(mFolder.c_str()));
  EXPECT_EQ(Names(mFolder), (std::vector<std::string>{"Host.app", "__StringFile_enUS_0.lng"}));
}

// A language that holds a separator would name a file in another folder (here above the dump's): it is left out,
// the other languages are dumped.
TEST_F(GStringDumpTest, LanguageWithASeparatorIsLeftOut) {
  // "de/DE" also holds a separator and is left out too. The folder "run" is created by
  // WriteStringFiles and gets only the enUS file. Nothing lands in mFolder beside it.
  Register("x/../../escaped", 1, "Hello");
  Register("de/DE", 1, "Hallo");
  Register("enUS", 1, "Hello");
  GStringTables::WriteStringFiles(GPathName((mFolder + "/run").c_str()));
  EXPECT_EQ(Names(mFolder + "/run"), std::vector<std::string>{"TVK__StringFile_enUS_0.lng"});
  EXPECT_EQ(Names(mFolder), (std::vector<std::string>{"Host.app", "run"}));
}

// One file per language and encoding, each headed with the name under which the reader finds the encoding
// the file is written in; reading every file back gives each text and encoding as it was.
TEST_F(GStringDumpTest, DumpReadsBackAsItWasWritten) {
  GEncoding* const shiftJIS = GPlatformEncoding::GetShiftJISEncoding();
  // This is an ASSERT because the frFR 4 entry needs this encoding.
  ASSERT_NE(shiftJIS, nullptr);
  Register("enUS", 7, "two\rlines \"quoted\" back\\slash\ttab");
  Register("enUS", 8, "Hello");
  SetText("frFR", 1, "Caf\xE9", GWinAnsiEncoding::GetInstance());
  SetText("frFR", 2, "coche \xE2\x9C\x93", GUTF8Encoding::GetInstance());
  SetText("frFR", 3, "\xE2\x82\xAC \xCE\xA9", nullptr);
  SetText("frFR", 4, "\x82\xA0\x82\xA2", shiftJIS);
  // The text is read from UTF-8 bytes but stored with the Unicode encoding, so it is dumped to a
  // file of its own.
  GStringTables::SetString(GStringTables::GetOrCreateTable(GString("frFR")), 5,
                           GString(GBuffer("\xCF\x80"), GUTF8Encoding::GetInstance(), false),
                           GUnicodeEncoding::GetInstance());
  GStringTables::AddStringIfAbsent(GStringTables::GetOrCreateTable(GString("Neutral")), 2000002,
                                   GString(GBuffer("com.vorlund.caf\xC3\xA9"), GUTF8Encoding::GetInstance(), true),
                                   nullptr);

  struct Text {
    const char* mLanguage;
    u32 mID;
    std::string mText;
    GEncoding* mEncoding;  // after reading back
  };
  // Each row gives the expected text in UTF-8 and the entry's encoding after a write and
  // read-back. The Shift JIS entry comes back with the Unicode encoding, and the entries stored
  // with no encoding come back with none.
  const std::vector<Text> texts = {
      {"enUS", 7, "two\rlines \"quoted\" back\\slash\ttab", GWinAnsiEncoding::GetInstance()},
      {"enUS", 8, "Hello", GWinAnsiEncoding::GetInstance()},
      {"frFR", 1, "Caf\xC3\xA9", GWinAnsiEncoding::GetInstance()},
      {"frFR", 2, "coche \xE2\x9C\x93", GUTF8Encoding::GetInstance()},
      {"frFR", 3, "\xE2\x82\xAC \xCE\xA9", nullptr},
      {"frFR", 4, "\xE3\x81\x82\xE3\x81\x84", GUnicodeEncoding::GetInstance()},
      {"frFR", 5, "\xCF\x80", GUnicodeEncoding::GetInstance()},
      {"Neutral", 2000002, "com.vorlund.caf\xC3\xA9", nullptr},
  };
  // The tables are checked before writing, so a mismatch found after the read-back comes from the
  // dump or the reader, not from the setup.
  for (const Text& text : texts)
    ASSERT_EQ(Utf8(GStringTables::GetStringForLanguage(GString(text.mLanguage), text.mID)), text.mText);

  GStringTables::WriteStringFiles(GPathName(mFolder.c_str()));

  struct Written {
    std::string mName;
    bool mHasMark;
    std::string mFirstLine;
  };
  // frFR holds five entries with five different stored encodings and gets five files, numbered 0
  // to 4. WinAnsi and UTF-8 files have no mark. The Unicode, Shift JIS and no-encoding entries are
  // written as UTF-16 with the mark, two of them headed UnicodeEncoding. The rows are listed in
  // the sorted order that Names returns.
  const std::vector<Written> written = {
      {"TVK__StringFile_Neutral_0.lng", true, "StringTable Neutral Unknown"},
      {"TVK__StringFile_enUS_0.lng", false, "StringTable enUS WinAnsiEncoding"},
      {"TVK__StringFile_frFR_0.lng", false, "StringTable frFR WinAnsiEncoding"},
      {"TVK__StringFile_frFR_1.lng", true, "StringTable frFR UnicodeEncoding"},
      {"TVK__StringFile_frFR_2.lng", false, "StringTable frFR UTF8Encoding"},
      {"TVK__StringFile_frFR_3.lng", true, "StringTable frFR UnicodeEncoding"},
      {"TVK__StringFile_frFR_4.lng", true, "StringTable frFR Unknown"},
  };
  std::vector<std::string> expectedNames{"Host.app"};
  for (const Written& file : written) {
    expectedNames.push_back(file.mName);
    const FileStart start = StartOf(ReadBytes(mFolder + "/" + file.mName));
    EXPECT_EQ(start.mHasMark, file.mHasMark) << file.mName;
    EXPECT_EQ(start.mFirstLine, file.mFirstLine) << file.mName;
  }
  EXPECT_EQ(Names(mFolder), expectedNames);

  // The tables are restarted before the files are parsed, so the lookups below check what the
  // reader rebuilt.
  GStringTables::Terminate();
  GStringTables::Initialize();
  for (const Written& file : written) {
    GStringFileReader reader(GPathName((mFolder + "/" + file.mName).c_str()));
    reader.Parse();
  }
  for (const Text& text : texts) {
    GStringTable* table = GStringTables::GetOrCreateTable(GString(text.mLanguage));
    i32 slot;
    // Find gives a negative value when the id is missing; otherwise slot indexes ValueAt.
    ASSERT_GE(table->Find(text.mID, slot), 0) << text.mLanguage << " " << text.mID;
    EXPECT_EQ(Utf8(table->ValueAt(slot).mText), text.mText) << text.mLanguage << " " << text.mID;
    EXPECT_EQ(table->ValueAt(slot).mEncoding, text.mEncoding) << text.mLanguage << " " << text.mID;
  }
}

}  // namespace
