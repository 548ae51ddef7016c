// Tests of the Adobe PDF settings folder: how presets are listed and found.
#include "aihost/PresetFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "aihost/HostFailure.h"
#include "support/TestFolder.h"

namespace aihost {
namespace {

// Only regular files ending in .joboptions with a non-empty stem are listed, so notes.txt,
// ".joboptions" and the Nested.joboptions folder are left out. A preset the user may not write is
// listed in brackets.
TEST(PresetFolder, ListsPresetsInBracketsWhenTheUserMayNotWriteThem) {
  const testing::TestFolder folder;
  folder.Write("Press.joboptions", "<< /Press true >>");
  const std::string locked = folder.Write("Vorlund_Sendricor_PDF04711.joboptions", "<< >>");
  folder.Write("notes.txt", "not a preset");
  folder.Write(".joboptions", "no name");
  std::filesystem::create_directory(folder.File("Nested.joboptions"));
  // Leaves only read permission, removing every write bit.
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  // The same test of the user's rights the plug-in makes: a superuser may write any file.
  const bool mayWrite = faccessat(AT_FDCWD, locked.c_str(), W_OK, AT_EACCESS) == 0;
  const std::string lockedName = mayWrite ? "Vorlund_Sendricor_PDF04711" : "[Vorlund_Sendricor_PDF04711]";

  const PresetFolder presets(folder.Path());
  std::vector<std::string> expected{"Press", lockedName};
  // Sorted because Names is expected in sorted order.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(presets.Names(), expected);
  // Resolve takes a name as listed, with or without brackets, and gives back the file's full path.
  EXPECT_EQ(presets.Resolve(lockedName), locked);
  EXPECT_EQ(presets.Resolve("Press"), folder.File("Press.joboptions"));
}

TEST(PresetFolder, NoSuchPresetIsPresetNotFound) {
  const testing::TestFolder folder;
  folder.Write("Press.joboptions", "x");
  // Refused: a bracketed name with trailing text, a prefix, the full file name, a folder's stem
  // and the empty name.
  for (const char* name : {"[Press]x", "Pres", "Press.joboptions", "Nested", ""}) {
    try {
      PresetFolder(folder.Path()).Resolve(name);
      FAIL() << "found " << name;
    } catch (const HostFailure& failure) {
      EXPECT_EQ(failure.Code(), kPresetNotFoundErr) << name;
    }
  }
  // A missing folder makes Resolve throw, while Names gives an empty list instead of throwing.
  EXPECT_THROW(PresetFolder(folder.File("missing")).Resolve("Press"), HostFailure);
  EXPECT_TRUE(PresetFolder(folder.File("missing")).Names().empty());
}

TEST(PresetFolder, DefaultIsTheUsersApplicationSupportFolder) {
  const char* home = std::getenv("HOME");
  // An unset HOME counts as the empty string, which leaves a path starting at "/Library".
  EXPECT_EQ(PresetFolder::DefaultPath(),
            std::string(home != nullptr ? home : "") + "/Library/Application Support/Adobe/Adobe PDF/Settings");
}

}  // namespace
}  // namespace aihost
