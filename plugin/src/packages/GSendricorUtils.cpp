// GSendricorUtils: the plug-in's Sendricors, their packages and their jobs.
#include "plugin/GSendricorUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include "core/GBufferUtils.h"
#include "core/GConsumeError.h"
#include "core/GException.h"
#include "core/GFileSystem.h"
#include "core/GMacRomanEncoding.h"
#include "core/GPlatform.h"
#include "core/GPrefFileModule.h"
#include "core/GPrefMemoryModule.h"
#include "core/GPrefs.h"
#include "core/GSpecialFolderID.h"
#include "core/GStringUtilities.h"
#include "core/GUTF8Text.h"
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
  ~PackagePassword() { mText.fill(QChar(0)); }
  PackagePassword(const PackagePassword&) = delete;
  PackagePassword& operator=(const PackagePassword&) = delete;

  bool IsEmpty() const { return mText.isEmpty(); }
  const QString& Get() const { return mText; }

private:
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

// A new extraction folder in the temporary folder, listed and owned (GRVXSmartPathName) before it is closed to
// group and others; null when something got into it before it was closed, and then it is gone again. A folder
// that cannot be made, listed or closed throws its framework exception and leaves nothing behind.
GSendricorUtils::ExtractionFolder MakeExtractionFolder() {
  GPathName pattern = GFileSystem::GetSpecialFolder(kTemporaryFolder);
  pattern.AppendString(GString("XXXXX"));
  GPathName folder;
  GFileSystem::CreateUniqueFolder(pattern, folder);
  GSendricorUtils::ExtractionFolder owner;
  try {
    owner = std::make_unique<GRVXSmartPathName>(folder);
  } catch (...) {
    GRVXSmartPathName::DeletePath(folder);
    throw;
  }
  GFileSystem::SetPermissions(folder, GFileSystem::kGroup | GFileSystem::kOthers, false, false, false);
  if (!QDir(QtText::FromPathName(folder))
           .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
    return nullptr;
  return owner;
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

// A package opened for one extraction: the password built from its setting, a new extraction folder made and
// the archive on its first entry. IsOpen is false when any of them failed. The folder goes with the package
// unless its owner is taken (TakeFolder).
class OpenedPackage {
public:
  explicit OpenedPackage(const GPathName& inPackage) : mArchive(QtText::FromPathName(inPackage)) {
    if (mPassword.IsEmpty())
      return;
    mOwner = MakeExtractionFolder();
    if (mOwner == nullptr)
      return;
    mFolder = mOwner->GetPathName();
    mTarget = QtText::FromPathName(mFolder);
    mOpen = mArchive.StartIterate() > 0;
  }

  bool IsOpen() const { return mOpen; }
  GSendricorUtils::ExtractionFolder TakeFolder() { return std::move(mOwner); }
  Vorlund::ZipArchive& Archive() { return mArchive; }
  const QString& Password() const { return mPassword.Get(); }
  // Extracts the current entry into the extraction folder.
  bool ExtractCurrent() { return mArchive.ExtractCurrent(mTarget, mPassword.Get(), 0); }
  // Where the entry inName was extracted.
  GPathName ExtractedPath(const QString& inName) const {
    const QString relative = QDir::cleanPath(QString(inName).replace(QLatin1Char('\\'), QLatin1Char('/')));
    return GPathName(mFolder, QtText::ToPathName(relative));
  }

private:
  const PackagePassword mPassword;
  GSendricorUtils::ExtractionFolder mOwner;
  GPathName mFolder;
  QString mTarget;
  Vorlund::ZipArchive mArchive;
  bool mOpen = false;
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

// The package's first printer file that extracts, with its folder's owner; a framework exception passes on.
bool ExtractFirstPrinterFile(const GPathName& inPackage, GPathName& outPrinterFile,
                             GSendricorUtils::ExtractionFolder& outFolder) {
  OpenedPackage package(inPackage);
  if (!package.IsOpen())
    return false;
  Vorlund::ZipArchive& archive = package.Archive();
  for (; !archive.AtEnd(); archive.Next()) {
    if (IsPrinterFile(archive) && package.ExtractCurrent()) {
      outPrinterFile = package.ExtractedPath(archive.CurrentName());
      outFolder = package.TakeFolder();
      return true;
    }
  }
  return false;
}

// The package's first printer file that extracts, with its folder's owner, and its settings; a framework
// exception passes on.
bool ExtractFirstPrinterFileAndSettings(const GPathName& inPackage, GPathName& outPrinterFile,
                                        GSendricorUtils::ExtractionFolder& outFolder, GPrefModule& ioSettings) {
  OpenedPackage package(inPackage);
  if (!package.IsOpen())
    return false;
  Vorlund::ZipArchive& archive = package.Archive();
  QString printerName;
  QByteArray settings;
  for (; !archive.AtEnd() && (printerName.isEmpty() || settings.isEmpty()); archive.Next()) {
    if (IsProjectSettings(archive)) {
      // Only whole, verified data counts: a part or bytes that fail their checksum are no settings.
      bool whole = false;
      const QByteArray data = archive.ExtractCurrentToMemory(package.Password(), &whole);
      if (whole && settings.isEmpty())
        settings = data;
      continue;
    }
    // The first printer file that extracts is the one; later entries cannot take its place.
    if (printerName.isEmpty() && IsPrinterFile(archive) && package.ExtractCurrent())
      printerName = archive.CurrentName();
  }
  if (!printerName.isEmpty()) {
    outPrinterFile = package.ExtractedPath(printerName);
    outFolder = package.TakeFolder();
  }
  const bool haveSettings = !settings.isEmpty() && ReadSettings(settings, ioSettings);
  return !printerName.isEmpty() && haveSettings;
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
  outFolder.reset();
  bool found = false;
  GConsumeError("a registry that cannot be read names no package", [&] {
    GPPRegistryEntry entry;
    found = FindEntry(inName, entry) && ExtractPrinterFile(entry.ContextFilePath, outPrinterFile, outFolder);
  });
  return found;
}

bool GSendricorUtils::CanGetPrinterFile(const GString& inName) {
  GPathName printerFile;
  ExtractionFolder folder;
  return GetPrinterFile(inName, printerFile, folder);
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
    const bool extracted = ExtractPrinterFileAndSettings(entry.ContextFilePath, outPrinterFile, outFolder, ioSettings);
    outCacheNumber = GetCacheNumber(entry.ApplicationPath);
    loaded = extracted;
  });
  return loaded;
}

bool GSendricorUtils::ExtractPrinterFile(const GPathName& inPackage, GPathName& outPrinterFile,
                                         ExtractionFolder& outFolder) {
  outFolder.reset();
  bool extracted = false;
  GConsumeError("a package whose folders cannot be made yields nothing, as one that cannot be opened",
                [&] { extracted = ExtractFirstPrinterFile(inPackage, outPrinterFile, outFolder); });
  return extracted;
}

bool GSendricorUtils::ExtractPrinterFileAndSettings(const GPathName& inPackage, GPathName& outPrinterFile,
                                                    ExtractionFolder& outFolder, GPrefModule& ioSettings) {
  outFolder.reset();
  bool extracted = false;
  GConsumeError("a package whose folders cannot be made or whose settings do not read yields no Sendricor", [&] {
    extracted = ExtractFirstPrinterFileAndSettings(inPackage, outPrinterFile, outFolder, ioSettings);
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
