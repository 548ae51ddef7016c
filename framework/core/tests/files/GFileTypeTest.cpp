// Tests of the file types and their registry.
#include "core/GFileType.h"
#include "core/GFileTypeRegistry.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GString.h"
#include "localisation/GStringTablesFixture.h"

namespace {

class GFileTypeRegistryTest : public GStringTablesFixture {
protected:
  // The registry is filled after the string tables are set up and emptied before they are torn
  // down, so each test starts from freshly initialised built-in records.
  void SetUp() override {
    GStringTablesFixture::SetUp();
    GFileTypeRegistry::Initialise();
  }
  void TearDown() override {
    GFileTypeRegistry::Terminate();
    GStringTablesFixture::TearDown();
  }
};

// Expected values of one built-in record, with the creator and type packed into a u32 each.
struct TypeRow {
  u32 id;
  const char* extension;
  u32 creator;
  u32 type;
  const char* description;
};

// Prints only the id, which is enough to tell the rows apart in failure output.
void PrintTo(const TypeRow& inRow, std::ostream* outStream) { *outStream << inRow.id; }

class GFileTypeRecords : public GFileTypeRegistryTest, public ::testing::WithParamInterface<TypeRow> {};

TEST_P(GFileTypeRecords, FindByIDGivesTheBuiltInRecord) {
  const TypeRow& row = GetParam();
  const GFileType* type = GFileTypeRegistry::FindByID(row.id);
  ASSERT_NE(nullptr, type);
  EXPECT_EQ(row.id, type->GetID());
  EXPECT_EQ(row.extension, Utf8(type->GetExtension()));
  EXPECT_EQ(row.creator, type->GetCreator());
  EXPECT_EQ(row.type, type->GetType());
  EXPECT_EQ(row.description, Utf8(type->GetDescription()));
}

const TypeRow kTypeRows[] = {
    {1, "pdf", 0x4341524F, 0x50444620, "PDF Files"},                   // "CARO", "PDF "
    {9, "tmp", 0x3F3F3F3F, 0x54455854, "Temporary File"},              // "????", "TEXT"
    {12, "joboptions", 0x4453544C, 0x4A4F7074, "Adobe PDF Settings"},  // "DSTL", "JOpt"
    {8, "pf", 0x4B434D4D, 0x70726F66, "ICC Profile"},                  // "KCMM", "prof"
    {39, "ase", 0x41525435, 0x41534520, "Adobe Swatch Exchange"},      // "ART5", "ASE "
};

// Test names become Type1, Type9 and so on; they are unique because each row has a different id.
INSTANTIATE_TEST_SUITE_P(Table, GFileTypeRecords, ::testing::ValuesIn(kTypeRows),
                         [](const ::testing::TestParamInfo<TypeRow>& inInfo) {
                           return "Type" + std::to_string(inInfo.param.id);
                         });

TEST_F(GFileTypeRegistryTest, MissingIDsGiveNull) {
  // Each id is streamed into its failure message, so a lookup that unexpectedly succeeds can be
  // identified.
  for (u32 id : {0u, 11u, 2u, 40u, 7000u})
    EXPECT_EQ(nullptr, GFileTypeRegistry::FindByID(id)) << id;
}

// Extension lookup ignores case, so "XmL" finds record 26 just as "xml" does; adding record 99
// with extension "PDF" leaves "pdf" mapped to record 1, while record 99 is still found by its id.
TEST_F(GFileTypeRegistryTest, TheIndexKeepsTheFirstRecordOfAnExtensionInAnyCase) {
  ASSERT_NE(nullptr, GFileTypeRegistry::FindByExtension(GString("xml")));
  EXPECT_EQ(26u, GFileTypeRegistry::FindByExtension(GString("xml"))->GetID());
  EXPECT_EQ(26u, GFileTypeRegistry::FindByExtension(GString("XmL"))->GetID());
  EXPECT_EQ(6u, GFileTypeRegistry::FindByExtension(GString("ICC"))->GetID());
  EXPECT_EQ(nullptr, GFileTypeRegistry::FindByExtension(GString("doc")));
  GFileTypeRegistry::Add(new GFileType(7023, GString("PDF"), "XXXX", "YYYY", 99));
  EXPECT_EQ(1u, GFileTypeRegistry::FindByExtension(GString("pdf"))->GetID());
  EXPECT_EQ(99u, GFileTypeRegistry::FindByID(99)->GetID());
}

TEST_F(GFileTypeRegistryTest, TerminateEmptiesAndInitialiseFillsAgain) {
  // Terminate runs here and again in TearDown, so the test also covers terminating a registry that
  // is already empty.
  GFileTypeRegistry::Terminate();
  EXPECT_EQ(nullptr, GFileTypeRegistry::FindByID(1));
  EXPECT_EQ(nullptr, GFileTypeRegistry::FindByExtension(GString("pdf")));
  GFileTypeRegistry::Initialise();
  ASSERT_NE(nullptr, GFileTypeRegistry::FindByID(1));
  EXPECT_EQ("pdf", Utf8(GFileTypeRegistry::FindByID(1)->GetExtension()));
}

TEST_F(GFileTypeRegistryTest, GenericFormatNamesAreRegisteredWithoutRecords) {
  // These ids have texts in the string tables but no record in the registry.
  EXPECT_EQ("Portable Document Format (PDF)", Utf8(GStringTables::GetString(7203)));
  EXPECT_EQ("Not Implemented (previously: Mac Resource Fork)", Utf8(GStringTables::GetString(7220)));
  EXPECT_EQ(nullptr, GFileTypeRegistry::FindByID(7203));
}

TEST(GFileType, ShortCodesArePaddedWithZeroBytes) {
  // "AB" fills the two high bytes of the creator and the rest are zero, while an empty code gives
  // zero.
  const GFileType type(GFileType::kOwnDescription, GString("x"), "AB", "", 5);
  EXPECT_EQ(0x41420000u, type.GetCreator());
  EXPECT_EQ(0u, type.GetType());
}

}  // namespace
