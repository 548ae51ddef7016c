// The command line of the host program.
#pragma once

#include <string>
#include <vector>

namespace aihost {

// What the command line asks for. Texts are UTF-8.
//
//   aihost [options] BUNDLE        BUNDLE: a plug-in bundle "<Name>.aip" (its library Contents/MacOS/<Name>.so)
//   --document FILE    open FILE (the host's document format) after Startup
//   --run-menu TEXT    choose the menu item whose text, else whose name, is TEXT (repeatable, in the order given)
//   --presets FOLDER   the Adobe PDF settings folder (default $HOME/Library/Application Support/Adobe/Adobe PDF/
//                      Settings)
//   --mark-weight PT   the line width of printer marks in points, above 0 and at most 2 (default 0.25)
//   --qt-app           make the host's own QApplication before Startup (a plug-in then finds one running), with
//                      Qt's own translation for the user's language installed (InstallQtTranslation)
//   --window           show the window listing the menu (the default when a display is there and no --run-menu
//                      is given)
//   --no-window        never show it
//   --answer-dialogs   answer the plug-in's modal dialogs and message boxes while a menu command runs, as a user
//                      would (DialogAnswerer); without it, what they show and how the user closes them is still
//                      written to the report
//   --pages RANGE      with --answer-dialogs: choose the page range RANGE in the dialog before OK
//   --cancel           with --answer-dialogs: answer the dialog with Cancel
//   --hold-dialog FILE with --answer-dialogs: answer the dialog only once FILE exists (others may act meanwhile)
//   --record FILE      at the end, write the record of the run to FILE (HostRecord.h), replacing it
//   --help             print the usage and end (nothing else is looked at)
struct HostOptions {
  std::string mBundle;
  std::string mDocument;
  std::vector<std::string> mRunMenu;
  std::string mPresetFolder;
  double mMarkWeight = 0.25;
  bool mQtApplication = false;
  bool mWindow = false;
  bool mNoWindow = false;
  bool mAnswerDialogs = false;
  std::string mPages;
  bool mCancel = false;
  std::string mHoldFile;
  std::string mRecordPath;
  bool mHelp = false;
};

// The options of argv[1..argc-1]. A missing or bad value, an unknown option, a second bundle, no bundle,
// --window with --no-window, or --pages, --cancel or --hold-dialog without --answer-dialogs throws HostFailure
// kBadParameterErr naming the option. At --help (or -h), only mHelp is set and the rest is not looked at.
HostOptions ParseHostOptions(int inArgc, const char* const* inArgv);

// The usage text: the synopsis.
const char* HostUsage();
// The help text, printed after the usage: what the program does, each option and the exit codes.
const char* HostHelp();

}  // namespace aihost
