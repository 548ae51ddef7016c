// Tests of the macOS file system services for links and trees: folder-tree removal, making links, reading their
// text and finding what they lead to.
#include "platform/PMacFileSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/GException.h"
#include "core/GPathName.h"
#include "core/GString.h"
#include "core/GStringTables.h"
#include "testing/EncodingFixtures.h"
#include "testing/TemporaryFolderTest.h"
#include "testing/TestText.h"

namespace {

namespace fs = std::filesystem;

using testsupport::Utf8;

using PMacFileSystemLinks = testsupport::EncodingSuite<testsupport::TemporaryFolderTest>;

// DeleteFolderTree removes a tree even when its top folder carries the user-immutable flag. A link
// inside the tree is removed without being followed, so "outside/kept" survives. Given a link
// itself, only the link goes. A missing path gives false rather than an exception.
TEST_F(PMacFileSystemLinks, DeleteFolderTreeRemovesFoldersAndAliasesAlone) {
  fs::create_directories(Native("outside/kept"));
  fs::create_directories(Native("tree/sub"));
  std::ofstream(Native("tree/sub/f")) << "x";
  fs::create_symlink(Native("outside"), Native("tree/sub/link"));
  fs::create_symlink(Native("outside/kept"), Native("alias"));
  PMacFileSystem::SetUserImmutable(Path("tree"), true);
  EXPECT_TRUE(PMacFileSystem::DeleteFolderTree(Path("tree")));
  EXPECT_FALSE(fs::exists(Native("tree")));
  EXPECT_TRUE(PMacFileSystem::DeleteFolderTree(Path("alias")));
  EXPECT_FALSE(fs::is_symlink(Native("alias")));
  EXPECT_TRUE(fs::is_directory(Native("outside/kept")));
  EXPECT_FALSE(PMacFileSystem::DeleteFolderTree(Path("missing")));
}

// A plain file is refused: the call throws with code 40044 and the file stays in place.
TEST_F(PMacFileSystemLinks, DeleteFolderTreeOfAFileThrowsNotAFolder) {
  std::ofstream(Native("f")) << "x";
  try {
    PMacFileSystem::DeleteFolderTree(Path("f"));
    FAIL() << "nothing thrown";
  } catch (const GSimpleException& inError) {
    EXPECT_EQ(40044u, inError.GetCode());
  }
  EXPECT_TRUE(fs::exists(Native("f")));
}

// The string tables and error strings are set up so that the exception's full message can be
// built. That message must open with the "Creating Alias <link> to <target>: " context, and the
// refused call leaves the first link text untouched.
TEST_F(PMacFileSystemLinks, CreateSymbolicLinkStoresTheTargetAndRefusesAnExistingFile) {
  GStringTables::Initialize();
  GException::RegisterErrorStrings();
  PMacFileSystem::CreateSymbolicLink(Path("link"), Path("nowhere"));
  EXPECT_EQ(Native("nowhere"), fs::read_symlink(Native("link")).string());
  try {
    PMacFileSystem::CreateSymbolicLink(Path("link"), Path("other"));
    FAIL() << "nothing thrown";
  } catch (const GSimpleException& inError) {
    EXPECT_EQ(40015u, inError.GetCode());
    const std::string message = Utf8(inError.GetFullMessage().ToString());
    const std::string context = "Creating Alias " + Native("link") + " to " + Native("other") + ": ";
    EXPECT_EQ(context, message.substr(0, context.size())) << message;
  }
  EXPECT_EQ(Native("nowhere"), fs::read_symlink(Native("link")).string());
  GStringTables::Terminate();
}

// The lengths sit on each side of 512 and well past it, so link texts must be read whole however
// long they are. A plain file gives empty text and is not an alias; neither is a missing path.
TEST_F(PMacFileSystemLinks, ReadLinkTextGrowsItsBufferForLongTexts) {
  for (size_t length : {1u, 511u, 512u, 513u, 2000u}) {
    const std::string text(length, 'a');
    const std::string link = "link" + std::to_string(length);
    fs::create_symlink(text, Native(link));
    EXPECT_EQ(text, Utf8(PMacFileSystem::ReadLinkText(Path(link)))) << length;
    EXPECT_TRUE(PMacFileSystem::IsAliasFile(Path(link)));
  }
  std::ofstream(Native("plain")) << "x";
  EXPECT_TRUE(PMacFileSystem::ReadLinkText(Path("plain")).IsEmpty());
  EXPECT_FALSE(PMacFileSystem::IsAliasFile(Path("plain")));
  EXPECT_FALSE(PMacFileSystem::IsAliasFile(Path("missing")));
}

struct TargetRow {
  const char* name;
  const char* item;
  const char* linkText;  // null: no link is made at the item
  // A linkText starting with '@' is made absolute under the test folder; any other text is stored
  // as written and is read relative to the link's folder.
  const char* target;    // relative to the test folder
};

void PrintTo(const TargetRow& inRow, std::ostream* outStream) { *outStream << inRow.name; }

class PMacFileSystemLinkTarget : public PMacFileSystemLinks, public ::testing::WithParamInterface<TargetRow> {};

TEST_P(PMacFileSystemLinkTarget, LeadsWhereTheLinkPoints) {
  const TargetRow& row = GetParam();
  fs::create_directories(Native("d"));
  std::ofstream(Native("d/real")) << "x";
  if (row.linkText != nullptr) {
    const std::string text = row.linkText[0] == '@' ? Native(row.linkText + 1) : std::string(row.linkText);
    fs::create_symlink(text, Native(row.item));
  }
  // GetLinkTarget returns the path itself for a missing or plain item. For a link, even a broken
  // one, relative text is resolved against the link's folder, so "d/broken" holding
  // "../elsewhere/x" leads to "elsewhere/x".
  EXPECT_EQ(Path(row.target), PMacFileSystem::GetLinkTarget(Path(row.item)));
}

const TargetRow kTargetRows[] = {
    {"MissingItemIsItself", "d/missing", nullptr, "d/missing"},
    {"PlainItemIsItself", "d/real", nullptr, "d/real"},
    {"LinkLeadsToItsTarget", "d/link", "real", "d/real"},
    {"BrokenRelativeLinkCountsFromItsFolder", "d/broken", "../elsewhere/x", "elsewhere/x"},
    {"BrokenAbsoluteLinkLeadsToItsText", "d/broken", "@gone/y", "gone/y"},
};

INSTANTIATE_TEST_SUITE_P(Table, PMacFileSystemLinkTarget, ::testing::ValuesIn(kTargetRows),
                         [](const auto& inInfo) { return std::string(inInfo.param.name); });

}  // namespace
