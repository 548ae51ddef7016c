// GUserMessage: the one sink through which the system informs the user and asks the user things.
#pragma once

#include "core/GArray.h"

class GBuffer;
class GFileType;
class GPathName;
class GString;

// The base is the silent sink: it shows nothing and answers as a user who declines. Implementations (the
// toolkit's message boxes and file dialogs, the plug-in's own sink) override what they show.
//
// Results have two senses. Confirm, ShowWarning, AskQuestion, the four open-file choices and ShowPrefAlert
// return true when the user did not go ahead (cancelled, did not confirm, did not answer Yes).
// ChooseFolder, ChooseSaveFile, AskPassword and AskNewPassword return true when the user gave what was asked.
//
// The installed sink and its default flag are set and read on the main thread only.
class GUserMessage {
public:
  GUserMessage() = default;
  virtual ~GUserMessage();
  GUserMessage(const GUserMessage&) = delete;
  GUserMessage& operator=(const GUserMessage&) = delete;

  // True when the user did not confirm. The base returns true.
  virtual bool Confirm(const GString& inTitle, const GString& inText);
  // The base does nothing.
  virtual void ShowInformation(const GString& inTitle, const GString& inText);
  // The base does nothing.
  virtual void ShowError(const GString& inTitle, const GString& inText);
  // True when the warning was not answered with OK. The base returns true.
  virtual bool ShowWarning(const GString& inTitle, const GString& inText);
  // True when the question was not answered with Yes. The base returns true.
  virtual bool AskQuestion(const GString& inTitle, const GString& inText);
  // One existing file of inType (null: any file) into outPath; true when cancelled. The base returns true and
  // leaves outPath untouched.
  virtual bool ChooseOpenFile(const GString& inTitle, const GFileType* inType, GPathName& outPath);
  // As ChooseOpenFile with a file of any of inTypes.
  virtual bool ChooseOpenFileOfTypes(const GString& inTitle, const GArray<const GFileType*>& inTypes,
                                     GPathName& outPath);
  // Several existing files of inType (null: any file) into outPaths; true when cancelled. The base empties
  // outPaths and returns true.
  virtual bool ChooseOpenFiles(const GString& inTitle, const GFileType* inType, GArray<GPathName>& outPaths);
  // As ChooseOpenFiles with files of any of inTypes.
  virtual bool ChooseOpenFilesOfTypes(const GString& inTitle, const GArray<const GFileType*>& inTypes,
                                      GArray<GPathName>& outPaths);
  // An existing folder into outFolder; true when one was chosen. The base returns false and leaves outFolder
  // untouched.
  virtual bool ChooseFolder(const GString& inTitle, GPathName& outFolder);
  // A file to write, proposed as inProposedName, of inType (null: any file) into outPath; true when one was
  // chosen. The base returns false and leaves outPath untouched.
  virtual bool ChooseSaveFile(const GString& inTitle, const GString& inProposedName, const GFileType* inType,
                              GPathName& outPath);
  // An alert the user may turn off for good: ioDontShowAgain is set when the user asks not to see it again;
  // inWithCancel adds a Cancel button. True when cancelled. The base returns false and leaves the flag.
  virtual bool ShowPrefAlert(const GString& inTitle, const GString& inText, bool& ioDontShowAgain, bool inWithCancel);
  // A password as ASCII bytes into outPassword; true when one was entered. The base sets the length of
  // outPassword to 0 and returns false.
  virtual bool AskPassword(const GString& inTitle, const GString& inText, GBuffer& outPassword);
  // A new password into outPassword; true when one was entered. The base clears outPassword and returns false.
  virtual bool AskNewPassword(const GString& inTitle, const GString& inText, GString& outPassword);

  // The installed sink; when none is installed, a silent base sink is made and installed (the default flag
  // stays as it is).
  static GUserMessage& GetInstance();
  // Deletes the installed sink and installs inMessage (null allowed), which the framework then owns. The
  // default flag becomes true for null, else false. Installing the installed sink again deletes nothing.
  static void SetInstance(GUserMessage* inMessage);
  // True while no sink, or only the silent sink made by GetInstance, is installed.
  static bool IsDefaultInstance();
};
