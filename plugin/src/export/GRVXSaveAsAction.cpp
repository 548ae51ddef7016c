// GRVXSaveAsAction: the platform-neutral core of the export action.
#include "plugin/GRVXSaveAsAction.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

#include "core/GConsumeError.h"
#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GExceptionContext.h"
#include "core/GFileSystem.h"
#include "core/GStringID.h"
#include "plugin/GCSPUStringIDs.h"
#include "plugin/GPluginSettings.h"
#include "plugin/GSendricorUtils.h"
#include "qtui/GQUIString.h"
#include "text/QtText.h"

namespace {

// Readable by a Printer Processor of another user, writable by this one alone.
constexpr mode_t kFolderMode = 0755;

GString Translated(const char* inText) {
  GString text;
  GQUIString::ToGString(text, QCoreApplication::translate("QObject", inText), false);
  return text;
}

QByteArray NativeOf(const GPathName& inPath) { return QFile::encodeName(QtText::FromPathName(inPath)); }

// inFolder as an output folder: a real folder of the user's that neither group nor others may write (the write
// rights of group and others are taken away). Throws 40064 in the folder's context otherwise.
void CheckOutputFolder(const GPathName& inFolder) {
  const QByteArray native = NativeOf(inFolder);
  struct stat info;
  if (lstat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid()) {
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) == 0)
      return;
    if (chmod(native.constData(), info.st_mode & 07777 & ~(S_IWGRP | S_IWOTH)) == 0)
      return;
  }
  GExceptionContextScope context(inFolder);
  throw GSimpleException(GError::kNoAccess);
}

// True when anything stands at inPath, a link to nothing included.
bool Exists(const GPathName& inPath) {
  struct stat info;
  return lstat(NativeOf(inPath).constData(), &info) == 0;
}

// The text of what was thrown.
GString ErrorText(const GException& inError) { return inError.GetFullMessage().ToString(); }
GString UnknownErrorText() { return GStringID(GError::kUnknown).ToString(); }

}  // namespace

GRVXSaveAsAction::GRVXSaveAsAction() : mCancelled(false), mOwnsRequest(false), mRequest(nullptr) {
  mMenuText = Translated("Export to Sendricor...");
  mTitle = Translated("Export to Sendricor");
  Subscribe(kExportSignal);
  try {
    Subscribe(kCancelSignal);
  } catch (...) {
    Unsubscribe(kExportSignal);
    throw;
  }
}

GRVXSaveAsAction::~GRVXSaveAsAction() {
  GConsumeError<GAnyError>("the receiver's own destructor takes it out of every signal", [this] {
    Unsubscribe(kCancelSignal);
    Unsubscribe(kExportSignal);
  });
  if (mOwnsRequest)
    delete mRequest;
}

const GString& GRVXSaveAsAction::GetLastError() const { return mLastError; }

bool GRVXSaveAsAction::Execute() {
  mCancelled = false;
  if (!mEnabled)
    return false;
  if (mCurrentSendricorName.IsEmpty())
    return true;
  mStartedPDF.Clear();
  mMadeFolder.Clear();
  bool done = false;
  try {
    done = DoExecute();
  } catch (const GException& inError) {
    mLastError = ErrorText(inError);
  } catch (...) {
    mLastError = UnknownErrorText();
  }
  mStartedPDF.Clear();
  mMadeFolder.Clear();
  return done;
}

bool GRVXSaveAsAction::DoExecute() {
  if (mRequest == nullptr) {
    mLastError = UnknownErrorText();
    return false;
  }
  GPathName userFolder;
  if (!GSendricorUtils::MakeUserTempFolder(userFolder)) {
    GExceptionContextScope context(userFolder);
    throw GSimpleException(GError::kNoAccess);
  }
  const GPathName outputFolder(userFolder, GPathName(GSendricorUtils::MakeSafeFolderName(mCurrentSendricorName)));

  // The request extracted the preset when it was made: the package is read again, in memory, to see that it
  // still gives it. Only when the request could not extract it (or its copy is gone) is the package extracted
  // again, a check whose extraction goes at once. The message says why the preset cannot be had.
  GString problem;
  const GPathName& requested = mRequest->GetPrinterFile();
  const bool extracted = !requested.IsEmpty() && Exists(requested);
  if (!(extracted ? GSendricorUtils::CanReadPrinterFile(mCurrentSendricorName, &problem)
                  : GSendricorUtils::CanGetPrinterFile(mCurrentSendricorName, &problem))) {
    mLastError = problem;
    return false;
  }

  bool saved = false;
  try {
    saved = SavePDF(*mRequest, outputFolder);
  } catch (...) {
    RemoveStartedOutput();
    throw;
  }
  if (!saved) {
    RemoveStartedOutput();
    return false;
  }
  if (!mRequest->GetConstPluginSettings().GetIncludeFilePackage())
    return true;
  const GPathName packageFolder = mOutputPDFPath.IsEmpty() ? outputFolder : mOutputPDFPath.GetParent();
  return SavePackage(packageFolder);
}

void GRVXSaveAsAction::RemoveStartedOutput() {
  if (!mStartedPDF.IsEmpty())
    unlink(NativeOf(mStartedPDF).constData());
  if (!mMadeFolder.IsEmpty())
    rmdir(NativeOf(mMadeFolder).constData());
  if (!mStartedPDF.IsEmpty() && mOutputPDFPath == mStartedPDF)
    mOutputPDFPath.Clear();
}

void GRVXSaveAsAction::Receive(u32 inSignalID, const GRVXSaveAsProperties& inRequest) {
  if (!mEnabled)
    return;
  bool copied = false;
  try {
    GRVXSaveAsProperties* copy = new GRVXSaveAsProperties(inRequest);
    if (mOwnsRequest)
      delete mRequest;
    mRequest = copy;
    mOwnsRequest = true;
    mCurrentSendricorName = copy->GetSendricorName();
    copied = true;
  } catch (const GException& inError) {
    mLastError = ErrorText(inError);
  } catch (...) {
    mLastError = UnknownErrorText();
  }
  if (inSignalID == kCancelSignal) {
    mCancelled = true;
    return;
  }
  if (inSignalID != kExportSignal)
    return;
  int code = kExportFailed;
  if (copied) {
    if (mCurrentSendricorName.IsEmpty())
      return;
    if (Execute()) {
      code = kExportDone;
    } else if (mCancelled) {
      mCancelled = false;
      code = kExportCancelled;
    }
  }
  GConsumeError<GAnyError>("an observer's failure is its own; the outcome has been told to those before it",
                           [this, code] { Notify(code); });
}

void GRVXSaveAsAction::SetOutputPDFPath(const GPathName& inPath) {
  if (!(inPath == mOutputPDFPath))
    mOutputPDFPath = inPath;
}

void GRVXSaveAsAction::MakeOutputPath(const GPathName& inFolder, const GString& inDocumentName, GPathName& outPath) {
  if (!GFileSystem::IsFolderNoThrow(inFolder) && GFileSystem::CreateFolder(inFolder))
    chmod(NativeOf(inFolder).constData(), kFolderMode);
  CheckOutputFolder(inFolder);
  const GPathName fileName(GSendricorUtils::MakeSafeFolderName(inDocumentName) + GString(".pdf"));
  GPathName path(inFolder, fileName);
  if (Exists(path)) {
    GPathName unique;
    GFileSystem::CreateUniqueFolder(GPathName(inFolder, GPathName(GString("XXXXX"))), unique);
    mMadeFolder = unique;
    chmod(NativeOf(unique).constData(), kFolderMode);
    CheckOutputFolder(unique);
    path = GPathName(unique, fileName);
  }
  mStartedPDF = path;
  outPath = path;
}
