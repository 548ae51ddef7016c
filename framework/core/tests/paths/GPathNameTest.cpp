// Tests of path names: normalisation, names, changes, relative paths and the Windows and HFS forms.
#include "core/GPathName.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/GException.h"
#include "core/GUTF8Encoding.h"
#include "core/GUTF8Text.h"
#include "testing/EncodingFixtures.h"
#include "testing/RowName.h"
#include "testing/ThrowsCode.h"

namespace {

using testsupport::RowName;

// Builds a GString from NUL-terminated UTF-8 bytes, taking the byte length from strlen.
GString Utf8(const char* inText) {
  return GString(inText, static_cast<i32>(std::strlen(inText)), GUTF8Encoding::GetInstance(), true);
}

// Converts back to UTF-8 so that expectations compare against the rows' byte literals and failures
// print readable text.
std::string Text(const GString& inText) { return GUTF8Text::ToUtf8(inText); }

std::string Text(const GPathName& inPath) { return Text(inPath.GetString()); }

// Suites with the encodings that every path text goes through.
template <class Row>
using PathTable = testsupport::EncodingSuite<testing::TestWithParam<Row>>;
using GPathNameTest = testsupport::EncodingSuite<>;

// Normalisation -------------------------------------------------------------------------------------------

struct NormaliseRow {
  const char* name;
  const char* input;
  const char* stored;
};
// Makes gtest print only the row's name, not its raw fields, when a row's test fails.
void PrintTo(const NormaliseRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

using Normalise = PathTable<NormaliseRow>;

// Checks that the constructor and NormaliseString store the same text, so the two paths through
// normalisation agree.
TEST_P(Normalise, StoresTheNormalisedText) {
  GPathName path(Utf8(GetParam().input));
  EXPECT_EQ(GetParam().stored, Text(path));
  EXPECT_EQ(GetParam().stored, Text(path.NormaliseString(Utf8(GetParam().input))));
}

// ".." removes the element before it only when that element is a name. It stays after an empty
// element ("a//..") and after the root. For example, "a/b/../../c" drops b with the first "..",
// then a with the second, leaving "c". Only one trailing slash is removed, so "/a//" keeps "/a/".
const NormaliseRow kNormaliseRows[] = {
    {"Empty", "", ""},
    {"LoneDotIsEmpty", ".", ""},
    {"LeadingDotGoes", "./a", "a"},
    {"RootDotSlashIsRoot", "/./", "/"},
    {"Root", "/", "/"},
    {"ParentInside", "/a/b/../c", "/a/c"},
    {"TwoParentsTakeTwo", "a/b/../../c", "c"},
    {"ParentBeyondRelativeStays", "a/../..", ".."},
    {"LeadingParentsStay", "../../a", "../../a"},
    {"ParentOfRootStays", "/../a", "/../a"},
    {"ParentAfterEmptyStays", "a//..", "a//.."},
    {"TrailingSlashGoes", "/a/b/", "/a/b"},
    {"OnlyOneTrailingSlashGoes", "/a//", "/a/"},
    {"DoubleSlashIsRoot", "//", "/"},
    {"LeadingDoubleSlashStays", "//a", "//a"},
    {"InnerEmptyElementStays", "/a//b", "/a//b"},
    {"RelativeCollapsesToEmpty", "a/..", ""},
    {"TrailingDotGoes", "a/.", "a"},
    {"AbsoluteCollapseIsRoot", "/a/..", "/"},
    {"DeeperAbsoluteCollapseIsRoot", "/a/b/../..", "/"},
    {"RootDotIsRoot", "/.", "/"},
    {"NonASCIIElements",
     "/\xC3\x9C"
     "ber/./caf\xC3\xA9/../x",
     "/\xC3\x9C"
     "ber/x"},
};
// RowName names each generated test after its row's name field.
INSTANTIATE_TEST_SUITE_P(Rows, Normalise, testing::ValuesIn(kNormaliseRows), RowName());

TEST_F(GPathNameTest, ComparesWithoutRegardToCase) {
  // Case is ignored, and the third check shows comparison happens after normalisation, since
  // "/a/b/" is stored as "/a/b".
  EXPECT_EQ(GPathName("/Users/Me/File.TXT"), GPathName("/users/me/file.txt"));
  EXPECT_NE(GPathName("/a/b"), GPathName("/a/c"));
  EXPECT_EQ(GPathName("/a/b/"), GPathName("/A/B")) << "compared after normalisation";
}

TEST_F(GPathNameTest, EmptyPathIsRelativeAndShared) {
  // The shared empty path counts as relative and not absolute, and Clear brings any path back to
  // that state.
  EXPECT_TRUE(GPathName::kEmptyPath.IsEmpty());
  EXPECT_TRUE(GPathName::kEmptyPath.IsRelative());
  EXPECT_FALSE(GPathName::kEmptyPath.IsAbsolute());
  EXPECT_TRUE(GPathName("/").IsAbsolute());
  EXPECT_TRUE(GPathName("a/b").IsRelative());
  GPathName path("/a");
  path.Clear();
  EXPECT_TRUE(path.IsEmpty());
}

// Names and parents --------------------------------------------------------------------------------------

struct NameRow {
  const char* name;
  const char* path;
  i32 nameStart;
  const char* itemName;
  const char* baseName;
  const char* extension;
  const char* parent;
};
void PrintTo(const NameRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

using Names = PathTable<NameRow>;

TEST_P(Names, SplitsNameBaseNameExtensionAndParent) {
  const NameRow& row = GetParam();
  GPathName path(Utf8(row.path));
  // GetNameStart gives the index where the last element begins, or -1 when there is no name: the
  // root, the empty path, or a kept trailing slash such as "/a/".
  EXPECT_EQ(row.nameStart, path.GetNameStart());
  EXPECT_EQ(row.itemName, Text(path.GetName()));
  EXPECT_EQ(row.baseName, Text(path.GetBaseName()));
  EXPECT_EQ(row.extension, Text(path.GetExtension()));
  EXPECT_EQ(row.parent, Text(path.GetParent()));
  // For every row the containing folder is the same text as the parent.
  EXPECT_EQ(row.parent, Text(path.GetContainingFolder()));
}

// A leading dot is not an extension separator, so ".profile" has no extension. In
// "PositionsCountUnits" the positions count text units, not UTF-8 bytes: "/", "é", "€" and "/"
// give a name start of 4, where bytes would give 7.
const NameRow kNameRows[] = {
    {"TwoExtensions", "/x/archive.tar.gz", 3, "archive.tar.gz", "archive.tar", "gz", "/x"},
    {"HiddenFile", "/x/.profile", 3, ".profile", ".profile", "", "/x"},
    {"TrailingDot", "a.", 0, "a.", "a", "", ""},
    {"NoDot", "/a", 1, "a", "a", "", "/"},
    {"RootHasNoName", "/", -1, "", "", "", "/"},
    {"EmptyHasNoName", "", -1, "", "", "", ""},
    {"TwoRelativeElements", "a/b", 2, "b", "b", "", "a"},
    {"TrailingSlashKeptHasNoName", "/a//", -1, "", "", "", "/a/"},
    {"LeadingDoubleSlash", "//a", 2, "a", "a", "", "/"},
    {"PositionsCountUnits", "/\xC3\xA9\xE2\x82\xAC/x.y", 4, "x.y", "x", "y", "/\xC3\xA9\xE2\x82\xAC"},
};
INSTANTIATE_TEST_SUITE_P(Rows, Names, testing::ValuesIn(kNameRows), RowName());

// Changes -----------------------------------------------------------------------------------------------

struct ChangeRow {
  const char* name;
  const char* path;
  const char* argument;
  const char* result;
};
void PrintTo(const ChangeRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

using SetExtension = PathTable<ChangeRow>;

TEST_P(SetExtension, ReplacesOrAddsTheExtension) {
  GPathName path(Utf8(GetParam().path));
  path.SetExtension(Utf8(GetParam().argument));
  EXPECT_EQ(GetParam().result, Text(path));
}

// Only the part after the last dot is replaced. A path with no name is left as its normalised
// text, so "/x//" reads back as "/x/".
const ChangeRow kSetExtensionRows[] = {
    {"Added", "/x/report", "pdf", "/x/report.pdf"},
    {"AfterTrailingDot", "/x/report.", "pdf", "/x/report.pdf"},
    {"HiddenFileKeepsItsDot", "/x/.hidden", "pdf", "/x/.hidden.pdf"},
    {"Replaced", "/x/a.tar.gz", "zip", "/x/a.tar.zip"},
    {"RootHasNoName", "/", "pdf", "/"},
    {"TrailingSlashHasNoName", "/x//", "pdf", "/x/"},
    {"EmptyPathNoChange", "", "pdf", ""},
    {"SingleRelativeElement", "report", "pdf", "report.pdf"},
    {"NameUnderRoot", "/report.txt", "pdf", "/report.pdf"},
};
INSTANTIATE_TEST_SUITE_P(Rows, SetExtension, testing::ValuesIn(kSetExtensionRows), RowName());

using SetName = PathTable<ChangeRow>;

TEST_P(SetName, ReplacesTheName) {
  GPathName path(Utf8(GetParam().path));
  path.SetName(Utf8(GetParam().argument));
  EXPECT_EQ(GetParam().result, Text(path));
}

// With a parent present, the new name is joined on and the result normalised: "/a/b" with "../c"
// gives "/a/../c", then "/c". A single relative element or an empty path instead stores the
// argument exactly as given.
const ChangeRow kSetNameRows[] = {
    {"Replaced", "/a/b", "c", "/a/c"},
    {"UnderRoot", "/a", "c", "/c"},
    {"AddedAfterTrailingSlash", "/a//", "c", "/a/c"},
    {"AddedToRoot", "/", "c", "/c"},
    {"NormalisedWhenAppended", "/a/b", "../c", "/c"},
    {"OneRelativeElementStoredUnchanged", "a", "x/../y", "x/../y"},
    {"EmptyPathStoredUnchanged", "", "./y", "./y"},
};
INSTANTIATE_TEST_SUITE_P(Rows, SetName, testing::ValuesIn(kSetNameRows), RowName());

using AppendString = PathTable<ChangeRow>;

TEST_P(AppendString, AppendsAfterOneSeparator) {
  GPathName path(Utf8(GetParam().path));
  path.AppendString(Utf8(GetParam().argument));
  EXPECT_EQ(GetParam().result, Text(path));
}

// The result is normalised after appending ("" plus "./b/" gives "b"). An absolute argument is not
// rejected; its slash becomes an inner empty element, which normalisation keeps.
const ChangeRow kAppendStringRows[] = {
    {"Appended", "/a", "b", "/a/b"},
    {"OntoRoot", "/", "b", "/b"},
    {"EmptyArgumentNoChange", "/a", "", "/a"},
    {"OntoEmptyPath", "", "./b/", "b"},
    {"NormalisedAfterwards", "/a/b", "../../c", "/c"},
    {"AbsoluteTextNotChecked", "/a", "/b", "/a//b"},
};
INSTANTIATE_TEST_SUITE_P(Rows, AppendString, testing::ValuesIn(kAppendStringRows), RowName());

TEST_F(GPathNameTest, AppendTakesOnlyRelativePaths) {
  GPathName path("/a");
  path.Append(GPathName::kEmptyPath);
  EXPECT_EQ("/a", Text(path));
  path.Append(GPathName("b/../c"));
  EXPECT_EQ("/a/c", Text(path));
  // EXPECT_THROWS_CODE checks the thrown code. An absolute path is refused with 40066 before
  // anything changes.
  EXPECT_THROWS_CODE(path.Append(GPathName("/b")), 40066u) << "appending an absolute path must throw";
  EXPECT_EQ("/a/c", Text(path)) << "the path is left unchanged";
}

TEST_F(GPathNameTest, FolderAndRelativeConstructor) {
  EXPECT_EQ("/a/b/c", Text(GPathName(GPathName("/a"), GPathName("b/c"))));
  EXPECT_EQ("/a", Text(GPathName(GPathName("/a"), GPathName::kEmptyPath)));
  // The folder-and-relative constructor refuses an absolute second path with the same code as
  // Append.
  EXPECT_THROWS_CODE(GPathName made(GPathName("/a"), GPathName("/b")), 40066u)
      << "a second path that is absolute must throw";
}

TEST_F(GPathNameTest, NativeAndPOSIXFormsAreTheGenericText) {
  GPathName path;
  // Both setters normalise like the constructor, and the POSIX and native getters return the same
  // text as the stored path.
  path.SetPOSIXPath(Utf8("/a/./b/"));
  EXPECT_EQ("/a/b", Text(path));
  EXPECT_EQ("/a/b", Text(path.GetPOSIXPath()));
  path.SetNativePath(Utf8("c/.."));
  EXPECT_TRUE(path.IsEmpty());
  EXPECT_EQ("/x", Text(GPathName("/x").GetNativePath()));
}

// Relative paths ------------------------------------------------------------------------------------------

struct RelativeRow {
  const char* name;
  const char* path;
  const char* base;
  const char* result;
};
void PrintTo(const RelativeRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

using MakeRelative = PathTable<RelativeRow>;

TEST_P(MakeRelative, LeadsFromBaseToPath) {
  // The common prefix is found ignoring case, then one ".." is added per remaining base element.
  // For example, "/a/b/c" from "/a/x" shares "/a", so the "x" left in the base gives "..",
  // followed by "b/c": "../b/c".
  GPathName relative = GPathName::MakeRelative(GPathName(GetParam().path), GPathName(GetParam().base));
  EXPECT_EQ(GetParam().result, Text(relative));
}

const RelativeRow kRelativeRows[] = {
    {"CommonPrefixIgnoresCase", "/A/b", "/a", "b"}, {"UpTwice", "/a", "/a/b/c", "../.."},
    {"UpAndDown", "/a/b/c", "/a/x", "../b/c"},      {"EqualPathsGiveEmpty", "/a/b", "/A/B", ""},
    {"NothingInCommon", "/x/y", "/a", "../x/y"},    {"FromRoot", "/a/b", "/", "a/b"},
};
INSTANTIATE_TEST_SUITE_P(Rows, MakeRelative, testing::ValuesIn(kRelativeRows), RowName());

TEST_F(GPathNameTest, MakeRelativeNeedsAbsolutePaths) {
  // A relative or empty value on either side throws 40067.
  for (const auto& [path, base] : {std::pair<const char*, const char*>{"a/b", "/a"}, {"/a/b", "a"}, {"", "/a"}}) {
    EXPECT_THROWS_CODE(GPathName::MakeRelative(GPathName(path), GPathName(base)), 40067u)
        << path << " against " << base;
  }
}

// Windows and HFS forms -----------------------------------------------------------------------------------

struct ConversionRow {
  const char* name;
  const char* from;
  const char* to;
};
void PrintTo(const ConversionRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

using ToWindows = PathTable<ConversionRow>;
TEST_P(ToWindows, TurnsSlashesIntoBackslashes) {
  GString out;
  // Called on an empty path: the conversion works only on the given text and writes into out.
  GPathName().ToWindows(Utf8(GetParam().from), out);
  EXPECT_EQ(GetParam().to, Text(out));
}
const ConversionRow kToWindowsRows[] = {
    {"Empty", "", ""},
    {"Absolute", "/a/b", "\\a\\b"},
    {"Drive", "C:/dir/f", "C:\\dir\\f"},
};
INSTANTIATE_TEST_SUITE_P(Rows, ToWindows, testing::ValuesIn(kToWindowsRows), RowName());

using FromWindows = PathTable<ConversionRow>;
TEST_P(FromWindows, RemovesTheLongPathPrefix) {
  GString out;
  GPathName().FromWindows(Utf8(GetParam().from), out);
  EXPECT_EQ(GetParam().to, Text(out));
}
// The "\\?\" prefix is dropped. "\\?\UNC\" becomes a single leading slash, while a plain UNC path
// keeps "//".
const ConversionRow kFromWindowsRows[] = {
    {"Empty", "", ""},
    {"Plain", "a\\b", "a/b"},
    {"LongPathPrefix", "\\\\?\\C:\\dir\\f", "C:/dir/f"},
    {"LongUNCPrefixLeavesRoot", "\\\\?\\UNC\\srv\\share", "/srv/share"},
    {"ShortUNCKeepsBothSlashes", "\\\\srv\\share", "//srv/share"},
};
INSTANTIATE_TEST_SUITE_P(Rows, FromWindows, testing::ValuesIn(kFromWindowsRows), RowName());

// The start-up volume is "Macintosh HD" unless set otherwise; no volume is mounted under /Volumes here.
using ToHFS = PathTable<ConversionRow>;
TEST_P(ToHFS, GivesTheColonForm) {
  GString out;
  GPathName().ToHFS(Utf8(GetParam().from), out);
  EXPECT_EQ(GetParam().to, Text(out));
}
// "/Volumes/<name>" turns into the volume name followed by a colon, and any other absolute path is
// placed on the start-up volume. A relative path starts with a colon, except a single name. ".."
// becomes an extra colon, and a colon inside a name becomes a slash.
const ConversionRow kToHFSRows[] = {
    {"Empty", "", ""},
    {"MountedVolume", "/Volumes/Data/a/b", "Data:a:b"},
    {"VolumeAlone", "/Volumes/Data", "Data:"},
    {"StartupVolume", "/Users/x", "Macintosh HD:Users:x"},
    {"RootAlone", "/", "Macintosh HD:"},
    {"Relative", "a/b", ":a:b"},
    {"SingleName", "a", "a"},
    {"Parent", "..", "::"},
    {"ParentThenName", "../a", "::a"},
    {"ColonShowsAsSlash", "/x/a:b", "Macintosh HD:x:a/b"},
};
INSTANTIATE_TEST_SUITE_P(Rows, ToHFS, testing::ValuesIn(kToHFSRows), RowName());

using FromHFS = PathTable<ConversionRow>;
TEST_P(FromHFS, GivesTheGenericForm) {
  GString out;
  GPathName().FromHFS(Utf8(GetParam().from), out);
  EXPECT_EQ(GetParam().to, Text(out));
}
// The name before the first colon is the volume. Unless it is the start-up volume, it goes under
// /Volumes. A slash in any name, the volume name included, becomes a colon.
const ConversionRow kFromHFSRows[] = {
    {"Empty", "", ""},
    {"ParentThenName", "::a", "../a"},
    {"Parent", "::", ".."},
    {"Relative", ":a:b", "a/b"},
    {"SingleName", "a", "a"},
    {"UnmountedVolume", "Data:a:b", "/Volumes/Data/a/b"},
    {"StartupVolumeIsRoot", "Macintosh HD:Users:x", "/Users/x"},
    {"StartupVolumeAlone", "Macintosh HD:", "/"},
    {"SlashShowsAsColon", "Macintosh HD:x:a/b", "/x/a:b"},
    {"SlashInVolumeName", "Some/Vol:a", "/Volumes/Some:Vol/a"},
};
INSTANTIATE_TEST_SUITE_P(Rows, FromHFS, testing::ValuesIn(kFromHFSRows), RowName());

TEST_F(GPathNameTest, HFSPathOfAnExistingItem) {
  // The HFS form of an existing absolute path is put on the start-up volume, and the root alone
  // gives just the volume and its colon.
  EXPECT_EQ("Macintosh HD:tmp", Text(GPathName("/tmp").GetHFSPath()));
  EXPECT_EQ("Macintosh HD:", Text(GPathName("/").GetHFSPath()));
}

// Gives the length of a "/Volumes/<name>" prefix, 1 for other absolute paths and 0 for relative or
// empty text. "/Volumes/Data" gives 9 + 4 = 13. "/Volumes/é/a" gives 9 + 1 = 10, counting é as one
// unit though it is two bytes.
TEST_F(GPathNameTest, VolumePrefixLengths) {
  EXPECT_EQ(0, PMachOPathNameImp::GetVolumePrefixLength(GString()));
  EXPECT_EQ(0, PMachOPathNameImp::GetVolumePrefixLength(Utf8("a/b")));
  EXPECT_EQ(1, PMachOPathNameImp::GetVolumePrefixLength(Utf8("/Users/x")));
  EXPECT_EQ(1, PMachOPathNameImp::GetVolumePrefixLength(Utf8("/Volumes/"))) << "no volume name";
  EXPECT_EQ(13, PMachOPathNameImp::GetVolumePrefixLength(Utf8("/Volumes/Data/a")));
  EXPECT_EQ(13, PMachOPathNameImp::GetVolumePrefixLength(Utf8("/Volumes/Data")));
  EXPECT_EQ(10, PMachOPathNameImp::GetVolumePrefixLength(Utf8("/Volumes/\xC3\xA9/a"))) << "counted in units";
}

}  // namespace
