// GRVXSaveAsAction: the platform-neutral core of the export action.
#include "plugin/GRVXSaveAsAction.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

#include "core/GConsumeError.h"
#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GExceptionContext.h"
#include "core/GStringID.h"
#include "plugin/GCSPUStringIDs.h"
#include "plugin/GPluginSettings.h"
#include "plugin/GSendricorUtils.h"
#include "qtui/GQUIString.h"
#include "text/QtText.h"

namespace {

// The PDF's folder and its sub-folders are the user's alone.
constexpr mode_t kFolderMode = 0700;
// The longest name of a folder entry where the file system does not say.
constexpr long kDefaultNameMax = 255;

GString Translated(const char* inText) {
  GString text;
  GQUIString::ToGString(text, QCoreApplication::translate("QObject", inText), false);
  return text;
}

QByteArray NativeOf(const GPathName& inPath) { return QFile::encodeName(QtText::FromPathName(inPath)); }

[[noreturn]] void ThrowSystemError(const GPathName& inPath, int inErrno) {
  GExceptionContextScope context(inPath);
  throw PUNIXSystemException(inErrno);
}

// The login name of inUser, or its number when it has none.
GString UserName(uid_t inUser) {
  long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 1024);
  passwd entry{};
  passwd* found = nullptr;
  while (getpwuid_r(inUser, &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < 1048576)
    buffer.resize(buffer.size() * 2);
  if (found == nullptr || found->pw_name == nullptr)
    return GString(std::to_string(inUser).c_str());
  return QtText::ToGString(QString::fromUtf8(found->pw_name));
}

// inFolder as a folder of the PDF's: a real folder of the user's that group and others cannot reach (their rights
// are taken away from a folder of the user's that had some). Throws otherwise: another user's item there, or an
// item of the user's that is no folder (a link, a file), as the user's message saying so; what cannot be looked
// at, as the system's error in the folder's context.
void CheckOwnFolder(const GPathName& inFolder) {
  const QByteArray native = NativeOf(inFolder);
  struct stat info;
  if (lstat(native.constData(), &info) != 0)
    ThrowSystemError(inFolder, errno);
  if (info.st_uid != geteuid()) {
    GStringID text(GCSPUStringID::kFolderOfAnotherUser);
    text.AddPathNameArg(inFolder);
    text.AddStringArg(UserName(info.st_uid));
    throw GCustomException(GError::kNoAccess, text.ToString());
  }
  if (!S_ISDIR(info.st_mode)) {
    GStringID text(GCSPUStringID::kNotAFolderOfThisUser);
    text.AddPathNameArg(inFolder);
    throw GCustomException(GError::kNoAccess, text.ToString());
  }
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) == 0)
    return;
  if (chmod(native.constData(), info.st_mode & 07777 & ~(S_IRWXG | S_IRWXO)) != 0)
    ThrowSystemError(inFolder, errno);
}

// Makes inFolder for the user alone when nothing is there, then checks it as CheckOwnFolder does.
void MakeOwnFolder(const GPathName& inFolder) {
  if (mkdir(NativeOf(inFolder).constData(), kFolderMode) != 0 && errno != EEXIST)
    ThrowSystemError(inFolder, errno);
  CheckOwnFolder(inFolder);
}

// Throws the user's message when inPath holds a line end, which the job's text would give back as another
// character, so that the job would name a file that is not there. The message shows each line end as "\n".
void RefuseLineEnds(const GPathName& inPath) {
  QString path = QtText::FromPathName(inPath);
  if (path.indexOf(QLatin1Char('\n')) < 0)
    return;
  // Shown as "\n", so that the message names the path on one line.
  GStringID text(GCSPUStringID::kPathHasLineEnd);
  text.AddStringArg(QtText::ToGString(path.replace(QLatin1Char('\n'), QStringLiteral("\\n"))));
  throw GCustomException(GError::kInvalidParameter, text.ToString());
}

// The longest name (in bytes) that inFolder takes for an entry.
long NameMax(const GPathName& inFolder) {
  const long most = pathconf(NativeOf(inFolder).constData(), _PC_NAME_MAX);
  return most > 0 ? most : kDefaultNameMax;
}

// inName + inExtension, inName cut at a character's end where the whole would pass inMost bytes in UTF-8 (the
// form in which the host writes the name).
GString FitName(const GString& inName, const char* inExtension, long inMost) {
  const QString name = QtText::FromGString(inName);
  const long room = inMost - static_cast<long>(std::strlen(inExtension));
  long used = 0;
  int end = 0;
  while (end < name.size()) {
    const bool pair = name.at(end).isHighSurrogate() && end + 1 < name.size() && name.at(end + 1).isLowSurrogate();
    const int units = pair ? 2 : 1;
    const long bytes = name.mid(end, units).toUtf8().size();
    if (used + bytes > room)
      break;
    used += bytes;
    end += units;
  }
  return QtText::ToGString(name.left(end) + QString::fromLatin1(inExtension));
}

// True when anything stands at inPath, a link to nothing included.
bool Exists(const GPathName& inPath) {
  struct stat info;
  return lstat(NativeOf(inPath).constData(), &info) == 0;
}

// Takes group and other rights from the PDF the host wrote at inPath (a file of the user's, not followed when it
// is a link); what cannot be opened so is left as it is.
void MakeOwnerOnly(const GPathName& inPath) {
  const int file = open(NativeOf(inPath).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (file < 0)
    return;
  struct stat info;
  if (fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
      (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
    static_cast<void>(fchmod(file, info.st_mode & 07777 & ~(S_IRWXG | S_IRWXO)));
  close(file);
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
  GSendricorUtils::GetUserTempFolder(userFolder);
  const GPathName outputFolder(userFolder, GPathName(GSendricorUtils::MakeSafeFolderName(mCurrentSendricorName)));
  // The job names the PDF, and the registry the packages under the cache root, in texts that give a line end
  // back as another character.
  RefuseLineEnds(outputFolder);
  RefuseLineEnds(GSendricorUtils::GetCacheRoot());
  if (!GSendricorUtils::MakeUserTempFolder(userFolder))
    MakeOwnFolder(userFolder);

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
  MakeOwnerOnly(mOutputPDFPath);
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
  MakeOwnFolder(inFolder);
  const GPathName fileName(FitName(GSendricorUtils::MakeSafeFolderName(inDocumentName), ".pdf", NameMax(inFolder)));
  GPathName path(inFolder, fileName);
  if (Exists(path)) {
    // Made for the user alone at once, under a name nobody can foretell.
    QByteArray unique = NativeOf(inFolder) + "/XXXXXX";
    if (mkdtemp(unique.data()) == nullptr)
      ThrowSystemError(inFolder, errno);
    mMadeFolder = QtText::ToPathName(QFile::decodeName(unique));
    path = GPathName(mMadeFolder, fileName);
  }
  mStartedPDF = path;
  outPath = path;
}
