// Tests of bundles: their Info.plist in either format, their package type, and folder listings.
#include "cocoa/Bundle.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "VolumeTest.h"
#include "cocoa/LocalizedStrings.h"
#include "testing/RowName.h"

namespace {

using installer::testing::Application;
using installer::testing::BundleSpec;
using installer::testing::VolumeTest;

// One bundle case: the spec that is written, then the expected identifier, the CFBundleVersion
// text (none when absent) and the four-character package type.
struct BundleRow {
  const char* name;
  BundleSpec spec;
  std::optional<std::string> identifier;
  std::optional<std::string> version;
  const char* type;
};

// Takes the spec by value, so each row changes its own copy of Application(); captureless lambdas
// convert to the function pointer.
BundleSpec With(BundleSpec inSpec, void (*inChange)(BundleSpec&)) {
  inChange(inSpec);
  return inSpec;
}

const BundleRow kBundleRows[] = {
    {"XMLInfo", Application(), "com.adobe.illustrator", "25.2.1", "APPL"},
    {"BinaryInfo", With(Application(), [](BundleSpec& s) { s.mBinary = true; }), "com.adobe.illustrator", "25.2.1",
     "APPL"},
    {"VersionAsANumber", With(Application(), [](BundleSpec& s) { s.mVersionNumber = 25; }), "com.adobe.illustrator",
     "25", "APPL"},
    {"TypeFromPkgInfo",
     With(Application(),
          [](BundleSpec& s) {
            // With no CFBundlePackageType key, the type comes from the first four PkgInfo bytes:
            // "APPL" of "APPLART5".
            s.mPackageType.reset();
            s.mPkgInfo = "APPLART5";
          }),
     "com.adobe.illustrator", "25.2.1", "APPL"},
    {"NoTypeAnywhere", With(Application(), [](BundleSpec& s) { s.mPackageType.reset(); }), "com.adobe.illustrator",
     "25.2.1", "????"},
    {"TypeOfFiveBytes", With(Application(), [](BundleSpec& s) { s.mPackageType = "APPLX"; }), "com.adobe.illustrator",
     "25.2.1", "????"},
    {"NoKeys", BundleSpec(), std::nullopt, std::nullopt, "????"},
};

// VolumeTest gives each row a fresh root, so every row can write the same /Applications/X.app.
class BundleRows : public VolumeTest, public ::testing::WithParamInterface<BundleRow> {};

TEST_P(BundleRows, ReadsTheInfoDictionary) {
  Bundle("/Applications/X.app", GetParam().spec);
  const std::optional<cocoa::Bundle> bundle = cocoa::Bundle::Create("/Applications/X.app");
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->GetIdentifier(), GetParam().identifier);
  // A numeric CFBundleVersion reads as its decimal text, so the number 25 is expected as "25".
  EXPECT_EQ(bundle->GetValueForInfoDictionaryKey(cocoa::kCFBundleVersionKey), GetParam().version);
  cocoa::OSType type = 0;
  cocoa::OSType creator = 0;
  bundle->GetPackageInfo(type, creator);
  // Unpacks the OSType most significant byte first, so the type 'APPL' reads back as the text
  // "APPL".
  char text[5] = {static_cast<char>(type >> 24), static_cast<char>(type >> 16), static_cast<char>(type >> 8),
                  static_cast<char>(type), '\0'};
  EXPECT_STREQ(text, GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(Bundles, BundleRows, ::testing::ValuesIn(kBundleRows), testsupport::RowName());

using BundleTest = VolumeTest;

TEST_F(BundleTest, AFolderWithoutInfoIsABundleWithoutKeysAndAFileIsNone) {
  MakeFolder("Applications/Plain");
  WriteFile("Applications/File.app", "not a folder");
  WriteFile("Applications/Broken.app/Contents/Info.plist", "<plist><dict><key>CFBundleIdentifier</key>");
  // A folder with no Info.plist and one with a cut-off Info.plist both make a bundle without an
  // identifier; a plain file, a missing path and an empty path make none.
  ASSERT_TRUE(cocoa::Bundle::Create("/Applications/Plain"));
  EXPECT_FALSE(cocoa::Bundle::Create("/Applications/Plain")->GetIdentifier());
  EXPECT_FALSE(cocoa::Bundle::Create("/Applications/Broken.app")->GetIdentifier());
  EXPECT_FALSE(cocoa::Bundle::Create("/Applications/File.app"));
  EXPECT_FALSE(cocoa::Bundle::Create("/Applications/Missing.app"));
  EXPECT_FALSE(cocoa::Bundle::Create(""));
}

// An integer in the property list is read with its sign; only one beyond the signed range is unsigned.
struct IntegerRow {
  const char* name;
  std::string mInteger;  // the element's text as a writer put it
  std::string mValue;
};

// 18446744073709551591 is 2^64 - 25: beyond the int64 range it is read unsigned and keeps its
// digits rather than turning into -25, and the int64 extremes keep theirs.
const IntegerRow kIntegerRows[] = {
    {"Negative", "-25", "-25"},
    {"MostNegative", "-9223372036854775808", "-9223372036854775808"},
    {"MostPositive", "9223372036854775807", "9223372036854775807"},
    {"BeyondTheSignedRange", "18446744073709551591", "18446744073709551591"},
};

class BundleIntegers : public VolumeTest, public ::testing::WithParamInterface<IntegerRow> {};

TEST_P(BundleIntegers, ReadsAnIntegerWithItsSign) {
  // A minimal XML property list whose only key is CFBundleVersion, holding the row's integer text.
  WriteFile("Applications/X.app/Contents/Info.plist",
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                        "\t<key>CFBundleVersion</key>\n\t<integer>") +
                GetParam().mInteger + "</integer>\n</dict>\n</plist>\n");
  const std::optional<cocoa::Bundle> bundle = cocoa::Bundle::Create("/Applications/X.app");
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->GetValueForInfoDictionaryKey(cocoa::kCFBundleVersionKey), GetParam().mValue);
}

INSTANTIATE_TEST_SUITE_P(Integers, BundleIntegers, ::testing::ValuesIn(kIntegerRows), testsupport::RowName());

// A binary Info.plist, written by Python's plistlib, with a text and a key in UTF-16 that hold the character
// U+0000: {"CFBundleIdentifier": "\u00e9\x00x", "\u00e9\x00": "1", "CFBundleVersion": "25"}. (Reading such a text
// or key out whole once made the library abort the process.)
constexpr char kNulInside[] =
    "bplist00\xD3\x01\x02\x03\x04\x05\x06_\x10\x12"
    "CFBundleIdentifierb\x00\xE9\x00\x00_\x10\x0F"
    "CFBundleVersionc\x00\xE9\x00\x00\x00xQ1R25\x08\x0F$);"
    "BD\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x07\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00G";

TEST_F(BundleTest, TextAndKeyWithANulCharacterInsideAreRead) {
  // Subtracting one from sizeof drops only the literal's final NUL and keeps the NUL bytes inside
  // it.
  WriteFile("Applications/X.app/Contents/Info.plist", std::string(kNulInside, sizeof kNulInside - 1));
  const std::optional<cocoa::Bundle> bundle = cocoa::Bundle::Create("/Applications/X.app");
  ASSERT_TRUE(bundle);
  // Built with an explicit length of 4, so the expected identifier keeps its NUL and the byte
  // after it.
  EXPECT_EQ(bundle->GetIdentifier(), std::string("\xC3\xA9\0x", 4));
  EXPECT_EQ(bundle->GetValueForInfoDictionaryKey(cocoa::kCFBundleVersionKey), "25");
  // BundleInfoString takes a path of this machine rather than one inside the root, which is why
  // Native is used here.
  EXPECT_EQ(cocoa::BundleInfoString(Native("Applications/X.app"), "CFBundleIdentifier"), std::string("\xC3\xA9\0x", 4))
      << "as the localisations read a bundle of this machine";
}

TEST_F(BundleTest, AFifoNamedInfoPlistIsNotWaitedFor) {
  MakeFolder("Applications/Fifo.app/Contents");
  // Opening a FIFO for reading would block until a writer came; the test expects Create to return
  // with no identifier instead.
  ASSERT_EQ(mkfifo(Native("Applications/Fifo.app/Contents/Info.plist").c_str(), 0600), 0);
  const std::optional<cocoa::Bundle> bundle = cocoa::Bundle::Create("/Applications/Fifo.app");
  ASSERT_TRUE(bundle);
  EXPECT_FALSE(bundle->GetIdentifier());
}

TEST_F(BundleTest, ListsTheFoldersOfAFolderByNameWithoutFilesOrLinks) {
  Bundle("/Applications/b.app");
  MakeFolder("Applications/A Folder");
  MakeFolder("Applications/c");
  WriteFile("Applications/file.txt", "");
  MakeLink("Applications/link", "c");
  // Only folders count: the regular file and the link to c are left out, and the result is ordered
  // by name.
  std::vector<std::string> paths;
  for (const cocoa::Bundle& bundle : cocoa::Bundle::CreateBundlesFromDirectory("/Applications"))
    paths.push_back(bundle.GetPath());
  EXPECT_EQ(paths, (std::vector<std::string>{"/Applications/A Folder", "/Applications/b.app", "/Applications/c"}));
  // A missing folder lists nothing.
  EXPECT_TRUE(cocoa::Bundle::CreateBundlesFromDirectory("/Missing").empty());
}

}  // namespace
