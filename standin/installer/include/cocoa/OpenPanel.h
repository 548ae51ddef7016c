// The open panel, played from scripted answers: each modal run takes the next answer and is recorded.
#pragma once

#include <string>
#include <vector>

namespace cocoa {

constexpr int NSModalResponseCancel = 0;
constexpr int NSModalResponseOK = 1;

// What the user will do in the next panel: choose inPath (inside the volume root), or cancel.
struct OpenPanelAnswer {
  bool mOK = false;
  std::string mPath;
};

// One run of a panel: its settings and what came of it.
struct OpenPanelCall {
  bool mCanChooseFiles = true;
  bool mCanChooseDirectories = false;
  bool mAllowsMultipleSelection = false;
  OpenPanelAnswer mAnswer;  // the scripted answer taken (a cancel when none was left)
  bool mAccepted = false;   // whether the panel answered OK
};

// A panel lets the user choose only what its settings allow: an item that is missing, or a plain folder while
// folders are not choosable, cannot be chosen, and the panel answers as cancelled. A package (a folder named
// ".app", ".bundle" or ".plugin") counts as a file. Used on the main thread.
class OpenPanel {
public:
  void SetCanChooseFiles(bool inCan) { mCall.mCanChooseFiles = inCan; }
  void SetCanChooseDirectories(bool inCan) { mCall.mCanChooseDirectories = inCan; }
  void SetAllowsMultipleSelection(bool inAllows) { mCall.mAllowsMultipleSelection = inAllows; }

  // runModal: NSModalResponseOK with the chosen path, or NSModalResponseCancel.
  int RunModal();
  // The chosen path after an OK; empty otherwise.
  const std::string& GetFilename() const { return mChosen; }

  // The answers of the panels to come, in order.
  static void ScriptAnswer(const OpenPanelAnswer& inAnswer);
  static size_t CountScriptedAnswers();
  // Every run since the last clear; clearing also drops the answers left.
  static std::vector<OpenPanelCall> GetCalls();
  static void ClearForTesting();

private:
  OpenPanelCall mCall;
  std::string mChosen;
};

}  // namespace cocoa
