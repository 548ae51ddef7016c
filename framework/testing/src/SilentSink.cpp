// The silent sink's answers, operation by operation.
#include "testing/SilentSink.h"

#include <string>

#include "core/GArray.h"
#include "core/GBuffer.h"
#include "core/GPathName.h"
#include "core/GString.h"
#include "core/GUserMessage.h"

namespace testsupport {

::testing::AssertionResult AnswersAsTheSilentSink(GUserMessage& inSink) {
  // Each wrong answer is added to the list, joined by "; ", so one failure reports all of them.
  std::string wrong;
  const auto expect = [&wrong](bool inRight, const char* inWhat) {
    if (!inRight)
      wrong += std::string(wrong.empty() ? "" : "; ") + inWhat;
  };
  const GString title("Title");
  const GString text("Text");
  // These two return nothing to check; they are only called.
  inSink.ShowInformation(title, text);
  inSink.ShowError(title, text);
  // A true answer counts as declined here: a false one is reported as "not declined".
  expect(inSink.Confirm(title, text), "Confirm is not declined");
  expect(inSink.ShowWarning(title, text), "ShowWarning is not declined");
  expect(inSink.AskQuestion(title, text), "AskQuestion is not declined");

  const GPathName kept("/kept/path");
  GPathName path(kept);
  const GArray<const GFileType*> types;
  // The file choosers must answer true, while ChooseFolder and ChooseSaveFile must answer false.
  // In every case path must still read "/kept/path" afterwards.
  expect(inSink.ChooseOpenFile(title, nullptr, path), "ChooseOpenFile is not declined");
  expect(inSink.ChooseOpenFileOfTypes(title, types, path), "ChooseOpenFileOfTypes is not declined");
  expect(!inSink.ChooseFolder(title, path), "ChooseFolder gives a folder");
  expect(!inSink.ChooseSaveFile(title, GString("name.pdf"), nullptr, path), "ChooseSaveFile gives a file");
  expect(path.GetString() == kept.GetString(), "a choice changed the path");

  // Runs with and without a cancel button. Each time ShowPrefAlert must answer false and leave
  // dontShow as it was passed, first true, then false.
  for (const bool withCancel : {true, false}) {
    bool dontShow = true;
    expect(!inSink.ShowPrefAlert(title, text, dontShow, withCancel) && dontShow,
           "ShowPrefAlert turned off is not answered as it stands");
    dontShow = false;
    expect(!inSink.ShowPrefAlert(title, text, dontShow, withCancel) && !dontShow,
           "ShowPrefAlert is cancelled or turned off");
  }

  // Both passwords start as "stale", so the check shows that the sink empties them rather than
  // leaving them alone.
  GBuffer password("stale");
  expect(!inSink.AskPassword(title, text, password), "AskPassword gives a password");
  expect(password.mLength == 0, "AskPassword leaves the old password");
  GString newPassword("stale");
  expect(!inSink.AskNewPassword(title, text, newPassword), "AskNewPassword gives a password");
  expect(newPassword.IsEmpty(), "AskNewPassword leaves the old password");

  // Two paths, then one more: each chooser must answer true and leave the array with a count of 0.
  GArray<GPathName> paths;
  paths.Append(GPathName("/a"));
  paths.Append(GPathName("/b"));
  expect(inSink.ChooseOpenFiles(title, nullptr, paths), "ChooseOpenFiles is not declined");
  expect(paths.mCount == 0, "ChooseOpenFiles leaves the old paths");
  paths.Append(GPathName("/c"));
  expect(inSink.ChooseOpenFilesOfTypes(title, types, paths), "ChooseOpenFilesOfTypes is not declined");
  expect(paths.mCount == 0, "ChooseOpenFilesOfTypes leaves the old paths");

  // The failure message is the joined list of every wrong answer.
  if (!wrong.empty())
    return ::testing::AssertionFailure() << wrong;
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
