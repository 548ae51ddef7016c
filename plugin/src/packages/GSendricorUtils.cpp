// GSendricorUtils: the plug-in's Sendricors, their packages and their jobs.
#include "plugin/GSendricorUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include <QByteArray>
#include <QFile>
#include <QString>

#include "core/GBufferUtils.h"
#include "core/GConsumeError.h"
#include "core/GException.h"
#include "core/GFileStamp.h"
#include "core/GFileSystem.h"
#include "core/GMacRomanEncoding.h"
#include "core/GPlatform.h"
#include "core/GPrefFileModule.h"
#include "core/GPrefMemoryModule.h"
#include "core/GPrefs.h"
#include "core/GSpecialFolderID.h"
#include "core/GStringID.h"
#include "core/GStringUtilities.h"
#include "core/GUTF8Text.h"
#include "plugin/GCSPUStringIDs.h"
#include "plugin/GRVXSmartPathName.h"
#include "plugin/ZipArchive.h"
#include "pplink/GPPJob.h"
#include "pplink/GPPJobSender.h"
#include "pplink/GPPRegistry.h"
#include "text/QtText.h"

namespace {

// The package password, built from its setting for one operation; every copy of it is wiped when it goes.
class PackagePassword {
public:
  PackagePassword() {
    GConsumeError("a setting that does not decode gives no password, as a missing one", [this] { Build(); });
  }
  ~PackagePassword() { mText.fill(QChar(0)); }
  PackagePassword(const PackagePassword&) = delete;
  PackagePassword& operator=(const PackagePassword&) = delete;

  bool IsEmpty() const { return mText.isEmpty(); }
  const QString& Get() const { return mText; }

private:
  void Build() {
    const GString& setting =
        GPrefs::GetString(GBuffer(GSendricorUtils::kPackagesSection), GBuffer(GSendricorUtils::kPackageProtectionKey));
    if (setting.IsEmpty())
      return;
    // The decoded text keeps its UTF-8 bytes, so that no conversion leaves a copy behind.
    const GString decoded = GStringUtilities::DecodeProtected(setting);
    const GBuffer& bytes = decoded.GetBuffer();
    if (bytes.mData == nullptr || bytes.mLength <= 0)
      return;
    mText = QString::fromUtf8(reinterpret_cast<const char*>(bytes.mData), bytes.mLength);
    std::memset(bytes.mData, 0, static_cast<size_t>(bytes.mLength));
  }

  QString mText;
};

// The registry's entry for inName, read afresh; false for an empty name or one the registry does not hold.
bool FindEntry(const GString& inName, GPPRegistryEntry& outEntry) {
  if (inName.IsEmpty())
    return false;
  GPPRegistry registry;
  return registry.FindEntry(inName, outEntry);
}

// Calls inFound with the name and the entry of each plug-in Sendricor (IsPlugin) of inRegistry, in registry order.
template <class Found>
void ForEachPluginSendricor(GPPRegistry& inRegistry, Found&& inFound) {
  GArray<GString> names;
  inRegistry.GetEntryNames(names);
  for (i32 index = 0; index < names.mCount; ++index) {
    GPPRegistryEntry entry;
    if (inRegistry.FindEntry(names[index], entry) && entry.IsPlugin)
      inFound(names[index], entry);
  }
}

QByteArray NativeOf(const GPathName& inPath) { return QFile::encodeName(QtText::FromPathName(inPath)); }

// Why a package gave no preset, and where.
struct Problem {
  enum Kind {
    kNone,
    kUnknown,       // no such Sendricor, or a package without a preset: the generic message
    kMissing,       // nothing at the package's path
    kDamaged,       // the package cannot be opened, or its preset does not read whole
    kNotDecrypted,  // the password of the setting does not open the preset, or there is none
    kNotWritten,    // the preset could not be written where it goes
  };
  Kind mKind = kNone;
  GPathName mPath;  // the package, or the folder a write failed in
  int mError = 0;   // the system's error of a failed write

  void Set(Kind inKind, const GPathName& inPath, int inError = 0) {
    mKind = inKind;
    mPath = inPath;
    mError = inError;
  }
};

// The user's message for inProblem with the Sendricor inName: the Sendricor first, then the package (or the
// folder a write failed in), then what the kind adds.
GString DescribeProblem(const GString& inName, const Problem& inProblem) {
  u32 id = GCSPUStringID::kCantRetrievePDFSetting;
  switch (inProblem.mKind) {
    case Problem::kMissing:
      id = GCSPUStringID::kPackageMissing;
      break;
    case Problem::kDamaged:
      id = GCSPUStringID::kPackageDamaged;
      break;
    case Problem::kNotDecrypted:
      id = GCSPUStringID::kPackageNotDecrypted;
      break;
    case Problem::kNotWritten:
      id = GCSPUStringID::kPresetNotWritten;
      break;
    case Problem::kNone:
    case Problem::kUnknown:
      break;
  }
  GStringID text(id);
  text.AddStringArg(inName);
  if (id == GCSPUStringID::kCantRetrievePDFSetting)
    return text.ToString();
  if (inProblem.mKind == Problem::kNotDecrypted)
    text.AddStringArg(GString(GSendricorUtils::kPackagesSection) + GString("/") +
                      GString(GSendricorUtils::kPackageProtectionKey));
  text.AddPathNameArg(inProblem.mPath);
  if (inProblem.mKind == Problem::kNotWritten)
    text.AddStringArg(GString(std::strerror(inProblem.mError)));
  return text.ToString();
}

// Writes inData into a new file at inNative for the user alone (0600), never through a link or over an item in
// the way; on failure nothing stays and outError holds the system's error.
bool WriteNewFile(const QByteArray& inNative, const QByteArray& inData, int& outError) {
  const int file = open(inNative.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (file < 0) {
    outError = errno;
    return false;
  }
  const char* at = inData.constData();
  qint64 left = inData.size();
  while (left > 0) {
    const ssize_t written = write(file, at, static_cast<size_t>(left));
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0) {
      outError = written < 0 ? errno : ENOSPC;
      close(file);
      unlink(inNative.constData());
      return false;
    }
    at += written;
    left -= written;
  }
  if (close(file) != 0) {
    outError = errno;
    unlink(inNative.constData());
    return false;
  }
  return true;
}

// A new extraction folder in the temporary folder, made for the user alone at once, under a name nobody can
// foretell (mkdtemp), and listed and owned (GRVXSmartPathName) before anything goes into it; null, with
// ioProblem set and nothing left behind, when it cannot be made or listed.
GSendricorUtils::ExtractionFolder MakeExtractionFolder(Problem& ioProblem) {
  const GPathName temporary = GFileSystem::GetSpecialFolder(kTemporaryFolder);
  QByteArray pattern = NativeOf(temporary);
  if (!pattern.endsWith('/'))
    pattern += '/';
  pattern += "XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    ioProblem.Set(Problem::kNotWritten, temporary, errno);
    return nullptr;
  }
  const GPathName folder = QtText::ToPathName(QFile::decodeName(pattern));
  try {
    return std::make_unique<GRVXSmartPathName>(folder);
  } catch (...) {
    rmdir(pattern.constData());
    throw;
  }
}

// A package read for one extraction: its first preset ("PrinterFiles/" file entry) whose data reads whole, and,
// when asked for, its project settings; only whole, verified data is taken.
struct PackageRead {
  QString mPrinterName;
  QByteArray mPrinterData;
  QByteArray mSettings;
  bool HasPrinterFile() const { return !mPrinterName.isEmpty(); }
};

// Whether the entry's name is a relative path without a "." or ".." element ('\' separates too, as the reader
// takes it): only such a name says where the entry is extracted ("PrinterFiles/../f" would leave "PrinterFiles/").
bool HasPlainElements(const QString& inName) {
  const QStringList elements = QString(inName).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
  return !elements.first().isEmpty() && !elements.contains(QLatin1String(".")) &&
         !elements.contains(QLatin1String(".."));
}

// A folder entry ("PrinterFiles/" itself, which zip -r lists before the files in it) is never the printer file.
bool IsPrinterFile(const Vorlund::ZipArchive& inArchive) {
  return inArchive.CurrentName().contains(QLatin1String(GSendricorUtils::kPrinterFilesFolder)) &&
         HasPlainElements(inArchive.CurrentName()) && !inArchive.CurrentIsFolder();
}

bool IsProjectSettings(const Vorlund::ZipArchive& inArchive) {
  return inArchive.CurrentName() == QLatin1String(GSendricorUtils::kProjectSettingsName) &&
         !inArchive.CurrentIsFolder();
}

// Reads the package inPackage: its preset and, with inWithSettings, its settings (the walk ends once it has
// what it looks for). False, with ioProblem set, when no preset reads: the package is missing, cannot be opened,
// its presets are refused by the password (or there is none) or are damaged, or it has none.
bool ReadPackage(const GPathName& inPackage, bool inWithSettings, PackageRead& outRead, Problem& ioProblem) {
  struct stat info;
  if (inPackage.IsEmpty() || lstat(NativeOf(inPackage).constData(), &info) != 0) {
    ioProblem.Set(inPackage.IsEmpty() || errno == ENOENT || errno == ENOTDIR ? Problem::kMissing : Problem::kDamaged,
                  inPackage);
    return false;
  }
  const PackagePassword password;
  Vorlund::ZipArchive archive(QtText::FromPathName(inPackage));
  if (archive.StartIterate() <= 0) {
    ioProblem.Set(Problem::kDamaged, inPackage);
    return false;
  }
  bool refused = false;
  for (; !archive.AtEnd() && (!outRead.HasPrinterFile() || (inWithSettings && outRead.mSettings.isEmpty()));
       archive.Next()) {
    if (inWithSettings && IsProjectSettings(archive)) {
      bool whole = false;
      const QByteArray data = archive.ExtractCurrentToMemory(password.Get(), &whole);
      if (whole && outRead.mSettings.isEmpty())
        outRead.mSettings = data;
      continue;
    }
    // The first preset that reads whole is the one; later entries cannot take its place.
    if (outRead.HasPrinterFile() || !IsPrinterFile(archive))
      continue;
    bool whole = false;
    const QByteArray data = archive.ExtractCurrentToMemory(password.Get(), &whole);
    if (whole) {
      outRead.mPrinterName = archive.CurrentName();
      outRead.mPrinterData = data;
      continue;
    }
    refused = refused || archive.CurrentRefusesPassword(password.Get());
  }
  if (outRead.HasPrinterFile())
    return true;
  if (refused)
    ioProblem.Set(Problem::kNotDecrypted, inPackage);
  else if (ioProblem.mKind == Problem::kNone)
    ioProblem.Set(Problem::kUnknown, inPackage);
  return false;
}

// Writes the preset of inRead into a new extraction folder, at its entry's name below the folder (the folders on
// the way made for the user alone); outPrinterFile names it and outFolder receives the folder's owner. False,
// with ioProblem set and the folder gone again, when it cannot be written.
bool WritePrinterFile(const PackageRead& inRead, GPathName& outPrinterFile,
                      GSendricorUtils::ExtractionFolder& outFolder, Problem& ioProblem) {
  GSendricorUtils::ExtractionFolder owner = MakeExtractionFolder(ioProblem);
  if (owner == nullptr)
    return false;
  const GPathName& folder = owner->GetPathName();
  const QString relative = QString(inRead.mPrinterName).replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QStringList elements = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  // Nobody else can enter the new folder, so the folders below it are made, not checked.
  QByteArray path = NativeOf(folder);
  for (int index = 0; index + 1 < elements.size(); ++index) {
    path += '/' + QFile::encodeName(elements[index]);
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
      ioProblem.Set(Problem::kNotWritten, QtText::ToPathName(QFile::decodeName(path)).GetParent(), errno);
      return false;
    }
  }
  path += '/' + QFile::encodeName(elements.last());
  int error = 0;
  if (!WriteNewFile(path, inRead.mPrinterData, error)) {
    ioProblem.Set(Problem::kNotWritten, QtText::ToPathName(QFile::decodeName(path)).GetParent(), error);
    return false;
  }
  outPrinterFile = QtText::ToPathName(QFile::decodeName(path));
  outFolder = std::move(owner);
  return true;
}

// The first element of a relative path.
GString FirstElement(const GPathName& inRelative) {
  GPathName first = inRelative;
  for (GPathName parent = first.GetParent(); !parent.IsEmpty(); parent = first.GetParent())
    first = parent;
  return first.GetName();
}

// inPath relative to inBase; false when it is empty or not relative (a framework exception passes on).
bool RelativeTo(const GPathName& inPath, const GPathName& inBase, GPathName& outRelative) {
  if (inBase.IsEmpty())
    return false;
  outRelative = GPathName::MakeRelative(inPath, inBase);
  return !outRelative.IsEmpty() && outRelative.GetPathString().Find(u16('/'), 0) != 0;
}

// The settings text read from a package, copied into ioSettings; false when it does not decode.
bool ReadSettings(const QByteArray& inBytes, GPrefModule& ioSettings) {
  GBuffer bytes(inBytes.constData(), inBytes.size());
  GBufferUtils::PreprocessBytes(bytes);
  GString text;
  if (!GStringUtilities::DecodeText(bytes, text, GArray<GEncoding*>()))
    return false;
  GPrefMemoryModule settings(text);
  ioSettings.CopyFrom(settings);
  return true;
}

// Makes the folder inNative when it is missing and checks that it is a real folder of this user, for this user
// alone.
bool MakeOwnFolder(const QByteArray& inNative) {
  constexpr mode_t kMode = 0700;
  if (mkdir(inNative.constData(), kMode) != 0 && errno != EEXIST)
    return false;
  struct stat info;
  if (lstat(inNative.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
    return false;
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) == 0)
    return true;
  return chmod(inNative.constData(), info.st_mode & 07777 & ~(S_IRWXG | S_IRWXO)) == 0;
}

// The package's first printer file that reads, written into a new extraction folder, and with inSettings its
// settings copied into *inSettings; a framework exception passes on. True only when everything asked for was
// obtained; the printer file is handed out even when the settings fail, and the settings are copied even without
// a printer file.
bool Extract(const GPathName& inPackage, GPathName& outPrinterFile, GSendricorUtils::ExtractionFolder& outFolder,
             GPrefModule* inSettings, Problem& ioProblem) {
  PackageRead read;
  const bool found = ReadPackage(inPackage, inSettings != nullptr, read, ioProblem);
  const bool written = found && WritePrinterFile(read, outPrinterFile, outFolder, ioProblem);
  if (inSettings == nullptr)
    return written;
  // Settings that were read count even without a preset.
  const bool haveSettings = !read.mSettings.isEmpty() && ReadSettings(read.mSettings, *inSettings);
  return written && haveSettings;
}

// The Sendricor's printer file, extracted; false, with ioProblem set, for an empty or unknown name and what
// Extract refuses.
bool GetPrinterFileOf(const GString& inName, GPathName& outPrinterFile, GSendricorUtils::ExtractionFolder& outFolder,
                      Problem& ioProblem) {
  outFolder.reset();
  bool found = false;
  GConsumeError("a registry that cannot be read names no package", [&] {
    GPPRegistryEntry entry;
    if (!FindEntry(inName, entry)) {
      ioProblem.Set(Problem::kUnknown, GPathName());
      return;
    }
    found = Extract(entry.ContextFilePath, outPrinterFile, outFolder, nullptr, ioProblem);
  });
  return found;
}

// The Sendricor's printer file read into outBytes, nothing written; false, with ioProblem set, for an empty or
// unknown name and a package that yields none.
bool ReadPrinterFileOf(const GString& inName, std::string& outBytes, Problem& ioProblem) {
  bool found = false;
  GConsumeError("a registry or a package that cannot be read gives no printer file", [&] {
    GPPRegistryEntry entry;
    if (!FindEntry(inName, entry)) {
      ioProblem.Set(Problem::kUnknown, GPathName());
      return;
    }
    PackageRead read;
    if (!ReadPackage(entry.ContextFilePath, false, read, ioProblem))
      return;
    outBytes.assign(read.mPrinterData.constData(), static_cast<size_t>(read.mPrinterData.size()));
    read.mPrinterData.fill('\0');
    found = true;
  });
  return found;
}

// The package's stamp as a text: its path, identity, size and times; false when nothing is at the path. Empty
// when the stamp is too recent to prove that a later write changed the package.
bool PackageStamp(const GPathName& inPackage, GString& outStamp) {
  GFileStamp stamp;
  if (inPackage.IsEmpty() || !GFileStamp::Take(inPackage, stamp) || !stamp.mExists)
    return false;
  outStamp.Clear();
  if (stamp.IsTooRecent())
    return true;
  const std::string text = std::to_string(stamp.mDevice) + ":" + std::to_string(stamp.mInode) + ":" +
                           std::to_string(stamp.mSize) + ":" + std::to_string(stamp.mModified) + ":" +
                           std::to_string(stamp.mChanged) + ":";
  outStamp = GString(text.c_str()) + inPackage.GetPathString();
  return true;
}

// The cache root's path text, computed on the first call that succeeds; kept as plain text so that nothing of the
// framework outlives its stop.
const std::string& CacheRootText() {
  static std::string sRoot;
  if (sRoot.empty()) {
    GPathName root = GFileSystem::GetSpecialFolder(kUserVorlundAppSupportFolder);
    if (root.IsEmpty())
      return sRoot;
    root.AppendString(GString("Sendricor"));
    root.AppendString(GString("Cache"));
    sRoot = GUTF8Text::ToUtf8(root.GetPathString());
  }
  return sRoot;
}

}  // namespace

void GSendricorUtils::RegisterDefaults(const GPathName& inPrefsFile) {
  auto defaults = std::make_unique<GPrefMemoryModule>();
  {
    GPrefFileModule file(inPrefsFile, GMacRomanEncoding::GetInstance());
    defaults->CopyFrom(file);
  }
  defaults->Flush();
  GPrefs::RegisterModule(kDefaultsLevel, defaults.release(), true);
}

bool GSendricorUtils::GetPluginSendricors(GArray<GString>& outNames) {
  outNames.RemoveAll();
  bool listed = false;
  GConsumeError("a registry that cannot be read offers no Sendricor", [&] {
    GPPRegistry registry;
    ForEachPluginSendricor(registry, [&](const GString& inName, const GPPRegistryEntry&) { outNames.Append(inName); });
    listed = true;
  });
  if (!listed)
    outNames.RemoveAll();
  return outNames.mCount > 0;
}

bool GSendricorUtils::GetPluginSettingsIDs(GArray<GString>& outIDs) {
  outIDs.RemoveAll();
  bool read = false;
  GConsumeError("a registry that cannot be read says nothing of which Sendricors are gone", [&] {
    GPPRegistry registry;
    if (!registry.IsReadWhole())
      return;
    ForEachPluginSendricor(registry, [&](const GString&, const GPPRegistryEntry& inEntry) {
      GString id;
      if (GetSettingsFolderName(inEntry.ContextFilePath, id))
        outIDs.Append(id);
    });
    read = true;
  });
  if (!read)
    outIDs.RemoveAll();
  return read;
}

bool GSendricorUtils::GetDisplayName(const GString& inName, GString& outDisplayName) {
  bool found = false;
  GConsumeError("a registry that cannot be read holds no Sendricor to name", [&] {
    GPPRegistryEntry entry;
    if (!FindEntry(inName, entry))
      return;
    outDisplayName = entry.PDFSettings.IsEmpty() ? inName : entry.PDFSettings;
    found = true;
  });
  return found;
}

void GSendricorUtils::GetUserTempFolder(GPathName& outFolder) {
  GString user;
  GPlatform::GetUserName(user);
  outFolder = GFileSystem::GetSpecialFolder(kTemporaryFolder);
  outFolder.AppendString(user);
}

bool GSendricorUtils::MakeUserTempFolder(GPathName& outFolder) {
  bool made = false;
  GConsumeError("without the temporary folder there is no user temporary folder", [&] {
    GetUserTempFolder(outFolder);
    made = MakeOwnFolder(QFile::encodeName(QtText::FromPathName(outFolder)));
  });
  return made;
}

GString GSendricorUtils::MakeSafeFolderName(const GString& inName) {
  QString name = QtText::FromGString(inName);
  for (QChar& character : name) {
    const QChar::Category category = character.category();
    if (character == QLatin1Char('/') || category == QChar::Other_Control || category == QChar::Separator_Line ||
        category == QChar::Separator_Paragraph)
      character = QLatin1Char('_');
  }
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
    name = QStringLiteral("_");
  return QtText::ToGString(name);
}

bool GSendricorUtils::GetPrinterFile(const GString& inName, GPathName& outPrinterFile, ExtractionFolder& outFolder) {
  Problem problem;
  return GetPrinterFileOf(inName, outPrinterFile, outFolder, problem);
}

bool GSendricorUtils::CanGetPrinterFile(const GString& inName, GString* outProblem) {
  GPathName printerFile;
  ExtractionFolder folder;
  Problem problem;
  if (GetPrinterFileOf(inName, printerFile, folder, problem))
    return true;
  if (outProblem != nullptr)
    *outProblem = DescribeProblem(inName, problem);
  return false;
}

bool GSendricorUtils::GetPresetVersion(const GString& inName, GString& outVersion) {
  bool found = false;
  GConsumeError("a registry that cannot be read names no package", [&] {
    GPPRegistryEntry entry;
    found = FindEntry(inName, entry) && PackageStamp(entry.ContextFilePath, outVersion);
  });
  return found;
}

bool GSendricorUtils::ReadPrinterFile(const GString& inName, std::string& outBytes) {
  Problem problem;
  return ReadPrinterFileOf(inName, outBytes, problem);
}

bool GSendricorUtils::CanReadPrinterFile(const GString& inName, GString* outProblem) {
  std::string bytes;
  Problem problem;
  const bool read = ReadPrinterFileOf(inName, bytes, problem);
  std::fill(bytes.begin(), bytes.end(), '\0');
  if (!read && outProblem != nullptr)
    *outProblem = DescribeProblem(inName, problem);
  return read;
}

bool GSendricorUtils::LoadSendricor(const GString& inName, GPathName& outPrinterFile, ExtractionFolder& outFolder,
                                    GPrefModule& ioSettings, i32& outCacheNumber) {
  outFolder.reset();
  outCacheNumber = 0;
  bool loaded = false;
  GConsumeError("a registry that cannot be read names no package", [&] {
    GPPRegistryEntry entry;
    if (!FindEntry(inName, entry))
      return;
    Problem problem;
    const bool extracted = Extract(entry.ContextFilePath, outPrinterFile, outFolder, &ioSettings, problem);
    outCacheNumber = GetCacheNumber(entry.ApplicationPath);
    loaded = extracted;
  });
  return loaded;
}

bool GSendricorUtils::ExtractPrinterFile(const GPathName& inPackage, GPathName& outPrinterFile,
                                         ExtractionFolder& outFolder) {
  outFolder.reset();
  bool extracted = false;
  GConsumeError("a package whose folders cannot be made yields nothing, as one that cannot be opened", [&] {
    Problem problem;
    extracted = Extract(inPackage, outPrinterFile, outFolder, nullptr, problem);
  });
  return extracted;
}

bool GSendricorUtils::ExtractPrinterFileAndSettings(const GPathName& inPackage, GPathName& outPrinterFile,
                                                    ExtractionFolder& outFolder, GPrefModule& ioSettings) {
  outFolder.reset();
  bool extracted = false;
  GConsumeError("a package whose folders cannot be made or whose settings do not read yields no Sendricor", [&] {
    Problem problem;
    extracted = Extract(inPackage, outPrinterFile, outFolder, &ioSettings, problem);
  });
  return extracted;
}

bool GSendricorUtils::GetSettingsID(const GString& inName, GString& outID) {
  bool found = false;
  GConsumeError("a registry that cannot be read holds no settings id", [&] {
    GPPRegistryEntry entry;
    found = FindEntry(inName, entry) && GetSettingsFolderName(entry.ContextFilePath, outID);
  });
  return found;
}

i32 GSendricorUtils::GetCacheNumber(const GPathName& inPath) {
  if (inPath.IsEmpty())
    return 0;
  i32 number = 0;
  GConsumeError("a path that cannot be made relative to the cache root lies outside it", [&] {
    GPathName relative;
    if (RelativeTo(inPath, GetCacheRoot(), relative))
      number = FirstElement(relative).ToInt();
  });
  return number;
}

bool GSendricorUtils::GetSettingsFolderName(const GPathName& inPath, GString& outName) {
  outName.Clear();
  if (inPath.IsEmpty())
    return false;
  bool found = false;
  GConsumeError("a path that cannot be made relative to the settings root gives no settings id", [&] {
    const GPathName root = GetSettingsRoot();
    if (root.IsEmpty())
      return;
    GPathName relative;
    if (RelativeTo(inPath, root, relative))
      outName = FirstElement(relative);
    found = true;
  });
  if (!found)
    outName.Clear();
  return found;
}

bool GSendricorUtils::GetSettingsFolderName(const GPPRegistryEntry& inEntry, GString& outName) {
  return GetSettingsFolderName(inEntry.ContextFilePath, outName);
}

bool GSendricorUtils::RemoveFromPlugin(const GString& inName) {
  bool removed = false;
  GConsumeError("a registry that cannot be read or written is left as it was", [&] {
    if (inName.IsEmpty())
      return;
    GPPRegistry registry;
    GPPRegistryEntry entry;
    if (!registry.FindEntry(inName, entry))
      return;
    entry.IsPlugin = false;
    removed = registry.UpdateEntry(inName, entry);
  });
  return removed;
}

bool GSendricorUtils::SubmitToPrinterProcessor(const GString& inPrinterName, const GPathName& inFilePath,
                                               bool* outMayArrive) {
  GPPIPCManager::Delivery delivery = GPPIPCManager::Delivery::kNotDelivered;
  GConsumeError("a job that cannot be made or posted is one no Printer Processor took", [&] {
    GString user;
    GPlatform::GetUserName(user);
    const GPPJob job(user, inFilePath, inPrinterName, GString(kJobPort), 1, GString(""));
    delivery = GPPJobSender(&job).Submit();
  });
  if (outMayArrive != nullptr)
    *outMayArrive = delivery == GPPIPCManager::Delivery::kMayArrive;
  return delivery == GPPIPCManager::Delivery::kDelivered;
}

GPathName GSendricorUtils::GetCacheRoot() {
  GPathName root;
  GConsumeError("a cache root that cannot be computed is empty",
                [&] { root = GPathName(GUTF8Text::FromUtf8(CacheRootText())); });
  return root;
}

GPathName GSendricorUtils::GetSettingsRoot() {
  GPathName root = GetCacheRoot();
  if (!root.IsEmpty())
    root.AppendString(GString("Settings"));
  return root;
}
