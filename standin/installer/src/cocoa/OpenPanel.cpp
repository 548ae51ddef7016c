// The open panel's scripted answers and recorded runs.
#include "cocoa/OpenPanel.h"

#include <sys/stat.h>

#include <deque>
#include <mutex>

#include "posix/VolumeRoot.h"

namespace cocoa {
namespace {

// Guards the scripted answers and recorded calls below; RunModal holds it for its whole run,
// including the file check.
std::mutex sMutex;
// Answers are used first in, first out, one per RunModal.
std::deque<OpenPanelAnswer> sAnswers;
// One entry per RunModal, whether it was accepted or not, in call order.
std::vector<OpenPanelCall> sCalls;

bool IsPackageName(const std::string& inPath) {
  static const char* const kExtensions[] = {".app", ".bundle", ".plugin"};
  for (const char* extension : kExtensions) {
    const std::string ending(extension);
    // The name must be longer than the ending, so ".app" alone is no package; the match is
    // case-sensitive.
    if (inPath.size() > ending.size() && inPath.compare(inPath.size() - ending.size(), ending.size(), ending) == 0)
      return true;
  }
  return false;
}

// Whether the settings of inCall let the user choose the item at inPath.
bool CanChoose(const OpenPanelCall& inCall, const std::string& inPath) {
  struct stat info {};
  if (inPath.empty() || stat(posix::RealPath(inPath).c_str(), &info) != 0)
    return false;
  // A folder with a package ending counts as a file; stat follows links, and the path is mapped
  // into the volume root first.
  const bool folder = S_ISDIR(info.st_mode) && !IsPackageName(inPath);
  return folder ? inCall.mCanChooseDirectories : inCall.mCanChooseFiles;
}

}  // namespace

int OpenPanel::RunModal() {
  std::lock_guard<std::mutex> lock(sMutex);
  mChosen.clear();
  mCall.mAnswer = OpenPanelAnswer();
  if (!sAnswers.empty()) {
    mCall.mAnswer = sAnswers.front();
    sAnswers.pop_front();
  }
  // An answer is accepted only when it says OK and its path exists and is of a kind the panel's
  // settings allow.
  mCall.mAccepted = mCall.mAnswer.mOK && CanChoose(mCall, mCall.mAnswer.mPath);
  sCalls.push_back(mCall);
  if (!mCall.mAccepted)
    return NSModalResponseCancel;
  mChosen = mCall.mAnswer.mPath;
  return NSModalResponseOK;
}

void OpenPanel::ScriptAnswer(const OpenPanelAnswer& inAnswer) {
  std::lock_guard<std::mutex> lock(sMutex);
  sAnswers.push_back(inAnswer);
}

size_t OpenPanel::CountScriptedAnswers() {
  std::lock_guard<std::mutex> lock(sMutex);
  return sAnswers.size();
}

std::vector<OpenPanelCall> OpenPanel::GetCalls() {
  std::lock_guard<std::mutex> lock(sMutex);
  return sCalls;
}

void OpenPanel::ClearForTesting() {
  std::lock_guard<std::mutex> lock(sMutex);
  sAnswers.clear();
  sCalls.clear();
}

}  // namespace cocoa
