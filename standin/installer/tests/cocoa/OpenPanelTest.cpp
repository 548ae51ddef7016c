// Tests of the open panel's scripted answers.
#include "cocoa/OpenPanel.h"

#include <gtest/gtest.h>

#include "VolumeTest.h"

namespace {

using OpenPanelTest = installer::testing::VolumeTest;

// Five answers are queued in order and six panels run; the sixth finds the queue empty and
// cancels. A plain folder is refused because folders are not allowed, "/gone" because it does not
// exist, and an answer with OK false cancels.
TEST_F(OpenPanelTest, ChoosesFilesAndPackagesButNoPlainFolderOrMissingItem) {
  Bundle("/Applications/A.app");
  WriteFile("Applications/file.txt", "");
  MakeFolder("Applications/Plain");
  for (const char* path : {"/Applications/A.app", "/Applications/file.txt", "/Applications/Plain", "/gone"})
    cocoa::OpenPanel::ScriptAnswer({true, path});
  cocoa::OpenPanel::ScriptAnswer({false, "/Applications/A.app"});
  std::vector<std::string> chosen;
  for (int i = 0; i < 6; ++i) {
    cocoa::OpenPanel panel;
    panel.SetCanChooseDirectories(false);
    chosen.push_back(panel.RunModal() == cocoa::NSModalResponseOK ? panel.GetFilename() : "cancel");
  }
  EXPECT_EQ(chosen, (std::vector<std::string>{"/Applications/A.app", "/Applications/file.txt", "cancel", "cancel",
                                              "cancel", "cancel"}));
  const std::vector<cocoa::OpenPanelCall> calls = cocoa::OpenPanel::GetCalls();
  ASSERT_EQ(calls.size(), 6u);
  // calls[2] is the plain folder: refused even though its scripted answer said OK.
  EXPECT_FALSE(calls[2].mAccepted);
  EXPECT_TRUE(calls[2].mAnswer.mOK) << "the scripted answer is kept beside the refusal";
  EXPECT_EQ(calls[5].mAnswer.mPath, "") << "no answer was left";
}

// The same plain folder is accepted once SetCanChooseDirectories(true) is set.
TEST_F(OpenPanelTest, AFolderCanBeChosenWhenFoldersAreAllowed) {
  MakeFolder("Applications/Plain");
  cocoa::OpenPanel::ScriptAnswer({true, "/Applications/Plain"});
  cocoa::OpenPanel panel;
  panel.SetCanChooseDirectories(true);
  EXPECT_EQ(panel.RunModal(), cocoa::NSModalResponseOK);
  EXPECT_TRUE(cocoa::OpenPanel::GetCalls().at(0).mCanChooseDirectories);
}

}  // namespace
