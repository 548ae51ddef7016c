// Tests of GFileSystem's unique file and folder names: the digit field of the template, the counters, the
// atomic creation and giving up.
#include "core/GFileSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "FileTestSupport.h"
#include "core/GFileType.h"
#include "core/GString.h"

namespace {

namespace fs = std::filesystem;

// Error codes the failing calls are expected to throw, as compared by EXPECT_THROWS_CODE.
constexpr u32 kInvalidPath = 40068;
constexpr u32 kUniqueFailed = 40063;

// Gives only the last component of the made path, as UTF-8; the tests compare it with patterns and
// rebuild the full path from it inside the temporary folder.
std::string NameOf(const GPathName& inPath) { return Utf8(inPath.GetName()); }

// True when inName is inPattern with every '#' of the pattern standing for one decimal digit.
bool MatchesDigits(const std::string& inName, const std::string& inPattern) {
  // The lengths are compared first, so the loop can index both strings the same way;
  // "Report01234.joboptions" matches "Report#####.joboptions", but a sixth digit would not.
  if (inName.size() != inPattern.size())
    return false;
  for (size_t index = 0; index < inName.size(); ++index) {
    const bool digit = inName[index] >= '0' && inName[index] <= '9';
    if (inPattern[index] == '#' ? !digit : inName[index] != inPattern[index])
      return false;
  }
  return true;
}

// One template case: whether a file or a folder is made, the template name inside the temporary
// folder, and the shape of the name expected back.
struct TemplateRow {
  const char* name;
  bool isFile;
  const char* templateName;
  const char* madeName;  // '#' for each digit
};

// Lets gtest show a row by its name in failure messages instead of as raw bytes.
void PrintTo(const TemplateRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

class GFileSystemUniqueTemplates : public TempFolderTest, public ::testing::WithParamInterface<TemplateRow> {};

TEST_P(GFileSystemUniqueTemplates, MakeANewItemNamedAfterTheTemplate) {
  const TemplateRow& row = GetParam();
  // With the umask fixed at 022, the made item's mode can be compared with 0644 or 0755 whatever
  // umask the environment has.
  ScopedUmask mask(022);
  GPathName made;
  if (row.isFile)
    GFileSystem::CreateUniqueFile(Path(row.templateName), made, nullptr, false);
  else
    GFileSystem::CreateUniqueFolder(Path(row.templateName), made);
  EXPECT_TRUE(MatchesDigits(NameOf(made), row.madeName)) << NameOf(made);
  // The made path must equal the path of its own name in the temporary folder, so it is absolute
  // and lies directly inside that folder.
  EXPECT_EQ(Path(NameOf(made)), made);
  EXPECT_EQ(row.isFile, fs::is_regular_file(Native(NameOf(made))));
  EXPECT_EQ(row.isFile ? 0644u : 0755u, ModeOf(NameOf(made)));
}

// In FieldIsAtMostNineDigits the twelve X after "n_" leave the last three X as letters; in
// UnderscoreXWinsOverAnEarlierX the leading X stays a letter because the field begins at "_X".
const TemplateRow kTemplateRows[] = {
    {"FolderOfDigitsOnly", false, "XXXXX", "#####"},
    {"FileWithoutXGetsFiveDigitsBeforeItsExtension", true, "Report.joboptions", "Report#####.joboptions"},
    {"FolderWithoutXGetsFiveDigitsAtTheEnd", false, "Report.joboptions", "Report.joboptions#####"},
    {"FileWhoseOnlyDotIsFirstGetsThemAtTheEnd", true, ".profile", ".profile#####"},
    {"UnderscoreXWinsOverAnEarlierX", false, "X_XX", "X_##"},
    {"FieldStartsAtTheFirstUnderscoreX", true, "job_XX_X", "job_##_X"},
    {"FirstXAnywhere", true, "aXXXb.txt", "a###b.txt"},
    {"FieldIsAtMostNineDigits", false, "n_XXXXXXXXXXXX", "n_#########XXX"},
};

INSTANTIATE_TEST_SUITE_P(Table, GFileSystemUniqueTemplates, ::testing::ValuesIn(kTemplateRows),
                         [](const auto& inInfo) { return std::string(inInfo.param.name); });

class GFileSystemUniqueTest : public TempFolderTest {};

TEST_F(GFileSystemUniqueTest, NextCallTriesTheNextNumberFirst) {
  GPathName first, second, third;
  GFileSystem::CreateUniqueFolder(Path("tmp_XXXXX"), first);
  // substr(4) skips "tmp_" to read the five digits; blocking the next number shows that the
  // following call starts one past the last success and steps over a taken name. The modulo keeps
  // five digits: a first name of tmp_99998 blocks tmp_99999, so the test expects tmp_00000 and
  // then tmp_00001.
  const int number = std::stoi(NameOf(first).substr(4));
  char taken[16];
  std::snprintf(taken, sizeof(taken), "tmp_%05d", (number + 1) % 100000);
  fs::create_directory(Native(taken));
  GFileSystem::CreateUniqueFolder(Path("tmp_XXXXX"), second);
  char expected[16];
  std::snprintf(expected, sizeof(expected), "tmp_%05d", (number + 2) % 100000);
  EXPECT_EQ(expected, NameOf(second));
  GFileSystem::CreateUniqueFolder(Path("tmp_XXXXX"), third);
  std::snprintf(expected, sizeof(expected), "tmp_%05d", (number + 3) % 100000);
  EXPECT_EQ(expected, NameOf(third));
}

TEST_F(GFileSystemUniqueTest, ASuccessAtTheLastNumberWrapsToZero) {
  // A single X gives ten one-digit names, and with 0 to 8 taken only a/9 is free; the next call,
  // even with another template, expects 0, so the counter goes from 9 back to 0 instead of growing
  // a digit, and the missing folder b is made on the way.
  fs::create_directory(Native("a"));
  for (int digit = 0; digit < 9; ++digit)
    WriteFile("a/" + std::to_string(digit), "");
  GPathName made;
  GFileSystem::CreateUniqueFile(Path("a/X"), made, nullptr, false);
  EXPECT_EQ(Path("a/9"), made);
  GFileSystem::CreateUniqueFile(Path("b/X"), made, nullptr, false);
  EXPECT_EQ(Path("b/0"), made);
}

TEST_F(GFileSystemUniqueTest, ExistingItemsAndLinksAreLeftAloneAndAllTakenThrows) {
  // Every number but one is taken by something a creation must not touch: a private file, a folder, links
  // that lead elsewhere (also to places that do not exist yet).
  fs::create_directory(Native("outside"));
  WriteFile("0", "private");
  // Distinct modes on the file and the folder make any change a creation makes to them show in the
  // checks below.
  chmod(Native("0").c_str(), 0600);
  fs::create_directory(Native("1"));
  chmod(Native("1").c_str(), 0700);
  fs::create_symlink(Native("outside/planted"), Native("2"));
  fs::create_symlink(Native("outside"), Native("3"));
  // Links 4 to 8 lead to missing items inside outside, so a creation that followed one would leave
  // a file there.
  for (int digit = 4; digit < 9; ++digit)
    fs::create_symlink(Native("outside/gone" + std::to_string(digit)), Native(std::to_string(digit)));
  GPathName made;
  GFileSystem::CreateUniqueFile(Path("X"), made, nullptr, false);
  EXPECT_EQ(Path("9"), made);

  // All ten one-digit names are now taken, so both kinds of creation give up with kUniqueFailed
  // and the made path is left empty.
  EXPECT_THROWS_CODE(GFileSystem::CreateUniqueFile(Path("X"), made, nullptr, false), kUniqueFailed);
  EXPECT_TRUE(made.IsEmpty());
  EXPECT_THROWS_CODE(GFileSystem::CreateUniqueFolder(Path("X"), made), kUniqueFailed);
  EXPECT_EQ("private", ReadFile("0"));
  EXPECT_EQ(0600u, ModeOf("0"));
  EXPECT_EQ(0700u, ModeOf("1"));
  EXPECT_TRUE(fs::is_empty(Native("outside")));
}

TEST_F(GFileSystemUniqueTest, TypedFileTakesTheTypesExtension) {
  const GFileType temporary(7006, GString("tmp"), "????", "TEXT", 9);
  GPathName made;
  // With a type and the final flag set, the type's extension replaces the template's ".foo" while
  // the digit field stays.
  GFileSystem::CreateUniqueFile(Path("a_XXXXX.foo"), made, &temporary, true);
  EXPECT_TRUE(MatchesDigits(NameOf(made), "a_#####.tmp")) << NameOf(made);
  EXPECT_TRUE(fs::is_regular_file(Native(NameOf(made))));
}

TEST_F(GFileSystemUniqueTest, MissingFoldersOfTheTemplateAreMade) {
  ScopedUmask mask(022);
  GPathName made;
  GFileSystem::CreateUniqueFolder(Path("new/deeper/XX"), made);
  EXPECT_EQ(Path("new/deeper"), made.GetContainingFolder());
  EXPECT_TRUE(fs::is_directory(Native("new/deeper/" + NameOf(made))));
  // The missing parents are made with 0755 under the umask 022 set above.
  EXPECT_EQ(0755u, ModeOf("new/deeper"));
}

TEST_F(GFileSystemUniqueTest, RelativeOrEmptyTemplateIsInvalid) {
  GPathName made;
  // A GPathName built directly from the text is relative, unlike Path; an empty path is refused
  // with the same code.
  EXPECT_THROWS_CODE(GFileSystem::CreateUniqueFolder(GPathName("rel/XXXXX"), made), kInvalidPath);
  EXPECT_THROWS_CODE(GFileSystem::CreateUniqueFile(GPathName(), made, nullptr, false), kInvalidPath);
}

}  // namespace
