// Tests of the product identity: version texts, the published string ids, the module date and the dump
// that deleting an installed record runs.
#include "core/GflFlavorData.h"

#include <gtest/gtest.h>

#include <sys/time.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/GDateTime.h"
#include "localisation/GStringDumpFixture.h"
#include "testing/RowName.h"

namespace {

using GflFlavorDataTest = GStringDumpFixture;

// A record with the plug-in's values and the given full name.
GflFlavorData* MakeRecord(const char* inFullName = "Vorlund Sendric_RU2021") {
  // Returns a heap record that the caller deletes or hands to SetInstance. After the five byte
  // texts come the major version, minor version, release kind, pre-release number, build number,
  // extra value and extra text.
  return new GflFlavorData(GBuffer(inFullName), GBuffer("Sendric_RU2021"), GBuffer("Sendric_RU2021 Illustrator"),
                           GBuffer("com.vorlund.Sendric_RU2021"), GBuffer("TVK"), 19, 100, 4, 0, 1191448, 0,
                           GString("extra"));
}

// Missing ids read as "<absent>", so an unpublished id differs from an empty text.
std::string Neutral(u32 inID) {
  GString text;
  if (!GStringTables::LookupStringForLanguage(GString("Neutral"), inID, text))
    return "<absent>";
  return Utf8(text);
}

struct VersionCase {
  const char* mName;
  i32 mMajor;
  i32 mMinor;
  i32 mKind;
  i32 mPreRelease;
  const char* mText;
};

// The major version is padded to two digits. A minor of 0 adds nothing and 100 adds " update 1";
// other minors give three dotted digits (230 gives .2.3.0, 5 gives .0.0.5). Kinds 1, 2 and 3 add
// Alpha, Beta or RC with the pre-release number, while kinds 4 and 0 add nothing and ignore the
// pre-release number.
const VersionCase kVersionCases[] = {
    {"FinalWithoutMinor", 5, 0, 4, 0, "05"},
    {"BetaOfAPointRelease", 12, 230, 2, 3, "12.2.3.0 Beta 3"},
    {"AlphaOfAnUpdate", 19, 100, 1, 2, "19 update 1 Alpha 2"},
    {"ReleaseCandidateOfAPointRelease", 7, 5, 3, 1, "07.0.0.5 RC 1"},
    {"FinalUpdate", 19, 100, 4, 0, "19 update 1"},
    {"UnknownKindIsFinal", 10, 123, 0, 9, "10.1.2.3"},
};

class GflFlavorDataVersionTest : public GflFlavorDataTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(GflFlavorDataVersionTest, VersionTextIsPublished) {
  const VersionCase& row = GetParam();
  GflFlavorData record(GBuffer("Full"), GBuffer("Short"), GBuffer("Third"), GBuffer("com.x"), GBuffer("XYZ"),
                       row.mMajor, row.mMinor, row.mKind, row.mPreRelease, 1, 0, GString());
  // The output starts non-empty to check that GetVersionText replaces the text rather than
  // appending to it.
  GString text("not cleared");
  record.GetVersionText(text);
  EXPECT_EQ(Utf8(text), row.mText);
  // Constructing the record publishes the same version text under this id in the Neutral table.
  EXPECT_EQ(Neutral(2000006), row.mText);
}

INSTANTIATE_TEST_SUITE_P(Versions, GflFlavorDataVersionTest, ::testing::ValuesIn(kVersionCases),
                         testsupport::RowName());

TEST_F(GflFlavorDataTest, PublishesItsTextsIntoNeutral) {
  // The third byte text holds the UTF-8 bytes of an accented letter, which must be published
  // unchanged.
  GflFlavorData* record = new GflFlavorData(GBuffer("Vorlund Sendric_RU2021"), GBuffer("Sendric_RU2021"),
                                            GBuffer("Third"), GBuffer("com.vorlund.caf\xC3\xA9"), GBuffer("TVK"), 19,
                                            100, 4, 0, 1191448, 0, GString("extra"));
  const std::vector<std::pair<u32, const char*>> expected = {
      {2000000, "Vorlund Sendric_RU2021"},
      {2000001, "Third"},
      {2000002, "com.vorlund.caf\xC3\xA9"},
      {2000003, "TVK"},
      {2000004, "19"},
      {2000005, "1"},
      {2000006, "19 update 1"},
      {2000007, "<absent>"},
      {2000008, "<absent>"},
      {2000009, "<absent>"},
      {2000010, "extra"},
  };
  for (const auto& [id, text] : expected)
    EXPECT_EQ(Neutral(id), text) << id;
  // The texts go only into the Neutral table, so an enUS lookup of the same id is empty.
  EXPECT_EQ(Utf8(GStringTables::GetStringForLanguage(GString("enUS"), 2000000)), "");
  GStringTables::WriteStringFiles(GPathName(mFolder.c_str()));
  // The written string file takes its name prefix from the product code.
  EXPECT_EQ(Names(mFolder), (std::vector<std::string>{"Host.app", "TVK__StringFile_Neutral_0.lng"}));
  delete record;
}

// Ids already present keep their texts, also against a second record and a new product code; the dump's
// prefix follows the product code.
TEST_F(GflFlavorDataTest, PublishedIdsKeepTextsAlreadyPresent) {
  // Publishing uses add-if-absent, so an id present before the record keeps its text.
  GStringTables::AddStringIfAbsent(GStringTables::GetOrCreateTable(GString("Neutral")), 2000004, GString("kept"),
                                   nullptr);
  GflFlavorData* first = MakeRecord("First");
  EXPECT_EQ(Neutral(2000004), "kept");
  EXPECT_EQ(Neutral(2000000), "First");

  GflFlavorData* second = new GflFlavorData(GBuffer("Second"), GBuffer("S"), GBuffer("T"), GBuffer("com.y"),
                                            GBuffer("ABC"), 7, 5, 3, 1, 2, 0, GString());
  // The second record's texts do not replace the first's, including its version text.
  EXPECT_EQ(Neutral(2000000), "First");
  EXPECT_EQ(Neutral(2000006), "19 update 1");

  // Changing the product code changes what GetProductCode returns and the prefix of the written
  // file, but not the text already published for it.
  second->SetProductCode(GBuffer("NEW"));
  GString code;
  second->GetProductCode(code);
  EXPECT_EQ(Utf8(code), "NEW");
  EXPECT_EQ(Neutral(2000003), "TVK");
  GStringTables::WriteStringFiles(GPathName(mFolder.c_str()));
  EXPECT_EQ(Names(mFolder), (std::vector<std::string>{"Host.app", "NEW__StringFile_Neutral_0.lng"}));
  delete second;
  delete first;
}

TEST_F(GflFlavorDataTest, KeepsCopiesOfItsArguments) {
  char full[] = "Vorlund Sendric_RU2021";
  char third[] = "Third";
  GBuffer borrowedFull;
  // The buffers only point at the local arrays, which are altered after construction to show that
  // the record kept its own copies.
  borrowedFull.SetReference(full);
  GBuffer borrowedThird;
  borrowedThird.SetReference(third);
  GflFlavorData record(borrowedFull, GBuffer("Short"), borrowedThird, GBuffer("com.x"), GBuffer("TVK"), 1, 2, 2, 3, 4,
                       5, GString("x"));
  full[0] = 'X';
  third[0] = 'X';
  GString text;
  record.GetFullName(text);
  EXPECT_EQ(Utf8(text), "Vorlund Sendric_RU2021");
  GBuffer bytes;
  record.GetThirdNameBytes(bytes);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.mData), bytes.mLength), "Third");
  record.GetShortName(text);
  EXPECT_EQ(Utf8(text), "Short");
  EXPECT_EQ(record.GetMajorVersion(), 1);
  EXPECT_EQ(record.GetMinorVersion(), 2);
  EXPECT_EQ(record.GetReleaseKind(), 2);
  EXPECT_EQ(record.GetPreReleaseNumber(), 3);
  EXPECT_EQ(record.GetBuildNumber(), 4);
  EXPECT_EQ(record.GetExtraValue(), 5);
}

TEST_F(GflFlavorDataTest, BuildDateHasTheCompilersForm) {
  GflFlavorData record(GBuffer("F"), GBuffer("S"), GBuffer("T"), GBuffer("b"), GBuffer("C"), 1, 0, 4, 0, 1, 0,
                       GString());
  GString date;
  record.GetBuildDate(date);
  // A upper-case letter, a lower-case letter, 9 digit, ? digit or space, anything else itself.
  const std::string form = "Aaa ?9 9999 99:99:99";
  const std::string text = Utf8(date);
  ASSERT_EQ(text.size(), form.size()) << text;
  for (size_t i = 0; i < form.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const char f = form[i];
    const bool fits = f == 'A'   ? std::isupper(c) != 0
                      : f == 'a' ? std::islower(c) != 0
                      : f == '9' ? std::isdigit(c) != 0
                      : f == '?' ? (std::isdigit(c) != 0 || c == ' ')
                                 : c == static_cast<unsigned char>(f);
    EXPECT_TRUE(fits) << text << " at " << i;
  }
}

// The module date is the later of the modification and the creation date: a modification date set into the
// past gives the creation date, one set into the future gives itself.
TEST_F(GflFlavorDataTest, ModuleDateIsTheLaterOfModificationAndCreation) {
  const std::string module = mFolder + "/Host.app/Contents/MacOS/Module.so";
  WriteBytes(module, "code");
  const GPathName path(module.c_str());
  // The record takes its module date from the file registered as the module bundle folder.
  GFileSystem::SetSpecialFolder(kModuleBundleFolder, path);
  GflFlavorData record(GBuffer("F"), GBuffer("S"), GBuffer("T"), GBuffer("b"), GBuffer("C"), 1, 0, 4, 0, 1, 0,
                       GString());

  const struct {
    const char* mName;
    time_t mModified;
  } cases[] = {{"Past", 978307200 /* 1 January 2001 */}, {"Future", 3786912000 /* 1 January 2090 */}};
  for (const auto& row : cases) {
    // Access and modification times are both set to the row's time, and the creation date is left
    // as it is.
    const timeval times[2] = {{row.mModified, 0}, {row.mModified, 0}};
    ASSERT_EQ(utimes(module.c_str(), times), 0);
    GDateTime modified;
    GDateTime created;
    GFileSystem::GetModificationDate(path, modified);
    GFileSystem::GetCreationDate(path, created);
    GDateTime date;
    record.GetModuleDate(date);
    // The expected date is whichever of the two file dates is later.
    const GDateTime& later = modified.Compare(created) < 0 ? created : modified;
    EXPECT_EQ(date.Compare(later), 0) << row.mName;
    // When the set time lies ahead of now it must beat the creation date, so the year shows that
    // the modification date was taken.
    if (row.mModified > time(nullptr)) {
      EXPECT_EQ(date.GetYear(), 2090) << row.mName;
    }
  }
}

// Installing a second record deletes the first, which dumps the string tables under the first's full name;
// installing the installed record again keeps it.
TEST_F(GflFlavorDataTest, ReplacedRecordDumpsUnderItsOwnName) {
  WriteBytes(ControlFile(), "");
  GflFlavorData* first = MakeRecord("First Product");
  GflFlavorData::SetInstance(first);
  // Installing the installed record again keeps it, so nothing is dumped.
  GflFlavorData::SetInstance(first);
  EXPECT_TRUE(Names(mFolder + "/StringFiles").empty());
  // Replacing the record deletes the first one, whose dump folder is named after its full name
  // followed by "UTC_".
  GflFlavorData::SetInstance(MakeRecord("Second Product"));
  std::vector<std::string> runs = Names(mFolder + "/StringFiles");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].rfind("strings from run First Product UTC_", 0), 0u) << runs[0];
  EXPECT_EQ(Names(mFolder + "/StringFiles/" + runs[0]), std::vector<std::string>{"TVK__StringFile_Neutral_0.lng"});

  // Installing nothing deletes the second record and adds its own dump folder.
  GflFlavorData::SetInstance(nullptr);
  runs = Names(mFolder + "/StringFiles");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].rfind("strings from run Second Product UTC_", 0), 0u) << runs[1];
  // The texts published by the first record remain after both records are deleted.
  EXPECT_EQ(Neutral(2000000), "First Product");
}

}  // namespace
