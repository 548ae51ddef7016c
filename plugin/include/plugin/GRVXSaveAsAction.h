// GRVXSaveAsAction: the platform-neutral core of the export action.
#pragma once

#include "core/GPathName.h"
#include "core/GReceiver.h"
#include "core/GString.h"
#include "core/GSubjectT.h"
#include "core/GTypes.h"
#include "plugin/GRVXAbstractAction.h"
#include "plugin/GRVXSaveAsProperties.h"

// Receives export requests as signal 106 (and cancels as signal 107), has the host subclass write the PDF (and
// the file package when the request's settings ask for one) and tells its observers how it went: 11 done, 12
// failed (the text in GetLastError), 13 cancelled. It keeps its own copy of the last request received.
//
// No exception leaves Execute or Receive: one raised on the way becomes a failure with the exception's text as
// the last error. A PDF that a failed save had started is deleted. The user temporary folder and the output
// folders in it are real folders of the user's that group and others cannot reach (made so, or their rights taken
// away); another user's item there, or a link or a file of the user's, is refused with a message that names it
// and says so, and nothing is written through a link that stands where the PDF is to go. A path that the job's
// text could not carry unchanged (a line end in the output folder or under the cache root, where the registry
// names the packages) is refused before anything is saved. The PDF that the host wrote is made the user's alone.
//
// Main thread only.
class GRVXSaveAsAction : public GRVXAbstractAction, public GReceiver<GRVXSaveAsProperties>, public GSubjectT<> {
public:
  // The signals of a request and of a cancel.
  static constexpr u32 kExportSignal = 106;
  static constexpr u32 kCancelSignal = 107;
  // The observer codes.
  static constexpr int kExportDone = 11;
  static constexpr int kExportFailed = 12;
  static constexpr int kExportCancelled = 13;

  // Enabled, with the translated menu text "Export to Sendricor..." and title "Export to Sendricor"; subscribed
  // to 106 and 107.
  GRVXSaveAsAction();
  // Unsubscribes from 107, then from 106, and deletes the owned request.
  ~GRVXSaveAsAction() override;

  const GString& GetLastError() const override;
  // Exports the owned request: false when not enabled, true at once for an empty Sendricor name; the
  // Sendricor's preset must extract (else 30060004 with the name), then the host saves the PDF into the user
  // temporary folder + the Sendricor name made one safe path element, then the package when the settings ask
  // for one. The cancelled flag is cleared first.
  bool Execute() override;
  // Takes a copy of the request (when enabled); 107 sets the cancelled flag; 106 with a name exports and
  // notifies 11, 13 (when cancelled; the flag is cleared) or 12.
  void Receive(u32 inSignalID, const GRVXSaveAsProperties& inRequest) override;

  // The host's save of the PDF of inProperties into inOutputFolder (through MakeOutputPath and
  // SetOutputPDFPath); false on failure, with the last error set.
  virtual bool SavePDF(const GRVXSaveAsProperties& inProperties, const GPathName& inOutputFolder) = 0;
  // The host's file package in inFolder; a host that makes one leaves its path with SetPackagePath.
  virtual bool SavePackage(const GPathName& inFolder) = 0;

  void SetCancelled(bool inCancelled) { mCancelled = inCancelled; }
  bool IsCancelled() const { return mCancelled; }

  // The Sendricor name of the last request received, the PDF the last export wrote, the package it made
  // (empty when none) and the copy of the last request (null before the first).
  const GString& GetCurrentSendricorName() const { return mCurrentSendricorName; }
  const GPathName& GetOutputPDFPath() const { return mOutputPDFPath; }
  const GPathName& GetPackagePath() const { return mPackagePath; }
  const GRVXSaveAsProperties* GetRequest() const { return mRequest; }

protected:
  void SetLastError(const GString& inText) { mLastError = inText; }
  // Stores inPath when it differs (without regard to case) from the stored one.
  void SetOutputPDFPath(const GPathName& inPath);
  void SetPackagePath(const GPathName& inPath) { mPackagePath = inPath; }
  // outPath := inFolder + inDocumentName + ".pdf", in a new sub-folder of inFolder when something is there
  // already (an existing PDF is never overwritten, a link there is never followed); the sub-folder is made for
  // the user alone under a name nobody can foretell. The name is made one safe path element (no '/', no control
  // characters) and cut, at a character's end and keeping ".pdf", to what the folder takes. inFolder is made when
  // missing, for the user alone; throws a GException (40064, its text naming the folder) when it is another
  // user's, a link or a file, and 40074 with the system's reason when it cannot be made.
  void MakeOutputPath(const GPathName& inFolder, const GString& inDocumentName, GPathName& outPath);

  GString mLastError;
  bool mCancelled;
  GString mCurrentSendricorName;
  GPathName mOutputPDFPath;
  GPathName mPackagePath;
  bool mOwnsRequest;
  GRVXSaveAsProperties* mRequest;

private:
  bool DoExecute();
  // Removes what the save of the PDF had begun: the file at the path MakeOutputPath chose, and the unique
  // sub-folder it made when that is empty.
  void RemoveStartedOutput();

  // What MakeOutputPath chose and made during the current export.
  GPathName mStartedPDF;
  GPathName mMadeFolder;
};
