// How the stand-in Printer Processor builds the packages of its Sendricors.
#include "PackageWriter.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

#include <quazip/zip.h>
#include <zlib.h>

#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GFileSystem.h"
#include "core/GMacRomanEncoding.h"
#include "core/GOutStream.h"
#include "core/GPathName.h"
#include "core/GPrefFileModule.h"
#include "core/GPrefMemoryModule.h"
#include "core/GPrefs.h"
#include "core/GSpecialFolderID.h"
#include "core/GString.h"
#include "core/GStringUtilities.h"
#include "core/GUTF8Text.h"
#include "core/GUnicodeEncoding.h"

namespace ppstandin {

namespace {

constexpr i32 kDefaultsLevel = -4;
constexpr u32 kFirstCacheNumber = 1000;
constexpr uLong kFileMode = 0100644;
// The package file: read and write for its owner alone (it holds a Sendricor's preset).
constexpr QFileDevice::Permissions kPackagePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr const char* kProjectSection = "PluginSettings";

[[noreturn]] void Fail(u32 inCode, const std::string& inText) {
  throw GCustomException(inCode, GUTF8Text::FromUtf8(inText));
}

// Collects what is written into it.
class BytesOutStream : public GOutStream {
public:
  void Write(const GBuffer& inData) override {
    if (inData.mLength > 0)
      mBytes.append(reinterpret_cast<const char*>(inData.mData), static_cast<size_t>(inData.mLength));
  }
  const std::string& Bytes() const { return mBytes; }

private:
  std::string mBytes;
};

GPathName PathOf(const std::string& inText) {
  GPathName path;
  path.SetPOSIXPath(GUTF8Text::FromUtf8(inText));
  return path;
}

// An identifier as one element of a path.
std::string Element(std::string inText) {
  std::replace(inText.begin(), inText.end(), '/', '_');
  return inText.empty() || inText == "." || inText == ".." ? "_" : inText;
}

std::string ReadWholeFile(const std::string& inPath) {
  std::ifstream file(inPath, std::ios::binary);
  if (!file.is_open())
    Fail(GError::kInvalidParameter, "cannot read the printer file \"" + inPath + "\"");
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad())
    Fail(GError::kInvalidParameter, "cannot read the printer file \"" + inPath + "\"");
  return bytes;
}

// Makes inPath, a folder below inTop, with its missing parents up from inTop (that one too), each owner-only: the
// packages hold the Sendricors' presets, which are the user's alone. A folder of another user on the way is
// refused (GFileSystem::CreateOwnerOnlyFolder).
void MakeFolders(const std::string& inTop, const std::string& inPath) {
  std::string folder = inTop;
  GFileSystem::CreateOwnerOnlyFolder(PathOf(folder));
  size_t at = inTop.size();
  while (at < inPath.size()) {
    const size_t next = inPath.find('/', at + 1);
    folder = inPath.substr(0, next);
    GFileSystem::CreateOwnerOnlyFolder(PathOf(folder));
    at = next == std::string::npos ? inPath.size() : next;
  }
}

void SetFieldUnlessGiven(RegistryEntry& ioEntry, const std::string& inKey, const std::string& inValue) {
  for (const auto& field : ioEntry.mFields) {
    if (field.first == inKey)
      return;
  }
  ioEntry.mFields.emplace_back(inKey, inValue);
}

std::string BaseName(const std::string& inPath) {
  const size_t slash = inPath.rfind('/');
  return slash == std::string::npos ? inPath : inPath.substr(slash + 1);
}

// The text of inValue in Mac OS Roman; a text that it cannot hold throws 40017.
void CheckMacRoman(const std::string& inKey, const std::string& inValue) {
  const GBuffer bytes = GStringUtilities::GetBytes(GUTF8Text::FromUtf8(inValue), GMacRomanEncoding::GetInstance());
  if (GUTF8Text::ToUtf8(GString(bytes, GMacRomanEncoding::GetInstance(), true)) != inValue)
    Fail(GError::kInvalidParameter, "the project setting \"" + inKey + "\" cannot be written in Mac OS Roman");
}

// The project settings as preferences text in the package's encoding.
std::string ProjectText(const PackageSpec& inPackage) {
  const bool roman = inPackage.mProject == ProjectEncoding::kMacRoman;
  GPrefMemoryModule module;
  const GBuffer section(kProjectSection);
  for (const auto& [key, value] : inPackage.mSettings) {
    if (roman)
      CheckMacRoman(key, value);
    module.SetValue(section, GBuffer(key.data(), static_cast<i32>(key.size())), GUTF8Text::FromUtf8(value));
  }
  BytesOutStream stream;
  module.WriteText(stream, roman ? GMacRomanEncoding::GetInstance() : GUnicodeEncoding::GetInstance());
  return stream.Bytes();
}

// The current local time in the MS-DOS form (date in the upper half).
uLong DosTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const uLong date = static_cast<uLong>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  const uLong time = static_cast<uLong>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  return (date << 16) | time;
}

void AddEntry(zipFile inZip, const std::string& inName, const std::string& inData, const std::string& inPassword,
              const std::string& inPath) {
  zip_fileinfo info{};
  info.dosDate = DosTimeNow();
  info.external_fa = kFileMode << 16;
  // The writer follows the data with a descriptor, so readers check the password against the high byte of the
  // entry's time: the header's check byte is made from it.
  const uLong check = (info.dosDate & 0xFFFF) << 16;
  const bool written =
      zipOpenNewFileInZip3_64(inZip, inName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, inPassword.c_str(), check,
                              0) == ZIP_OK &&
      (inData.empty() || zipWriteInFileInZip(inZip, inData.data(), static_cast<unsigned>(inData.size())) == ZIP_OK) &&
      zipCloseFileInZip(inZip) == ZIP_OK;
  if (!written)
    Fail(GError::kUNIXSystem, "cannot write \"" + inName + "\" into the package \"" + inPath + "\"");
}

}  // namespace

PackageWriter::PackageWriter(const std::string& inDefaultsFile) {
  if (!std::filesystem::is_regular_file(inDefaultsFile))
    Fail(GError::kInvalidParameter, "cannot read the plug-in's defaults file \"" + inDefaultsFile + "\"");
  auto* defaults = new GPrefMemoryModule();
  {
    // The framework's paths are absolute: a name relative to the working folder is made one.
    GPrefFileModule file(PathOf(std::filesystem::absolute(inDefaultsFile).string()), GMacRomanEncoding::GetInstance());
    defaults->CopyFrom(file);
  }
  GPrefs::RegisterModule(kDefaultsLevel, defaults, true);
  GString decoded =
      GStringUtilities::DecodeProtected(GPrefs::GetString(GBuffer("Packages"), GBuffer("PackageProtection")));
  const GBuffer& bytes = decoded.GetBuffer();
  // The password as the plug-in hands it to the zip library: its text in Latin-1.
  if (bytes.mData != nullptr && bytes.mLength > 0) {
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(bytes.mData), bytes.mLength);
    QByteArray latin = text.toLatin1();
    mPassword.assign(latin.constData(), static_cast<size_t>(latin.size()));
    latin.fill('\0');
    text.fill(QChar(0));
    std::fill(bytes.mData, bytes.mData + bytes.mLength, 0);
  }
  if (mPassword.empty())
    Fail(GError::kInvalidParameter,
         "the setting Packages/PackageProtection is missing or malformed in \"" + inDefaultsFile + "\"");
}

PackageWriter::~PackageWriter() { std::fill(mPassword.begin(), mPassword.end(), '\0'); }

void PackageWriter::Build(std::vector<RegistryEntry>& ioEntries) const {
  GPathName cacheRoot = GFileSystem::GetSpecialFolder(kUserVorlundAppSupportFolder);
  cacheRoot.AppendString(GString("Sendricor"));
  cacheRoot.AppendString(GString("Cache"));
  const std::string top = GUTF8Text::ToUtf8(GFileSystem::GetSpecialFolder(kUserVorlundAppSupportFolder).GetPOSIXPath());
  const std::string root = GUTF8Text::ToUtf8(cacheRoot.GetPOSIXPath());
  for (size_t index = 0; index < ioEntries.size(); ++index) {
    RegistryEntry& entry = ioEntries[index];
    if (!entry.mPackage.mWanted)
      continue;
    const u32 number = entry.mPackage.mCacheNumber != 0 ? entry.mPackage.mCacheNumber
                                                        : kFirstCacheNumber + static_cast<u32>(index) + 1;
    const std::string settingsID =
        entry.mPackage.mSettingsID.empty() ? std::to_string(number) : entry.mPackage.mSettingsID;
    const std::string application = root + "/" + std::to_string(number) + "/" + Element(entry.mID);
    const std::string folder = root + "/Settings/" + Element(settingsID);
    const std::string package = folder + "/" + Element(entry.mID) + ".zip";
    MakeFolders(top, application);
    MakeFolders(top, folder);
    Write(package, entry.mPackage);
    SetFieldUnlessGiven(entry, "ApplicationPath", application);
    SetFieldUnlessGiven(entry, "ContextFilePath", package);
  }
}

void PackageWriter::Write(const std::string& inPath, const PackageSpec& inPackage) const {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const std::string& printerFile : inPackage.mPrinterFiles)
    entries.emplace_back("PrinterFiles/" + BaseName(printerFile), ReadWholeFile(printerFile));
  if (inPackage.mProject != ProjectEncoding::kNone)
    entries.emplace_back("Project/Project.prefs", ProjectText(inPackage));
  // Written under a name of its own beside the package, so that two writers of the same package never touch each
  // other's file, and renamed over it once whole.
  QTemporaryFile file(QString::fromStdString(inPath) + QStringLiteral(".XXXXXX.partial"));
  if (!file.open())
    Fail(GError::kUNIXSystem,
         "cannot create a file beside the package \"" + inPath + "\": " + file.errorString().toStdString());
  zipFile zip = zipOpen64(&file, APPEND_STATUS_CREATE);
  if (zip == nullptr)
    Fail(GError::kUNIXSystem, "cannot create the package \"" + inPath + "\"");
  try {
    for (const auto& [name, data] : entries)
      AddEntry(zip, name, data, mPassword, inPath);
  } catch (const GException&) {
    zipClose(zip, nullptr);
    throw;
  }
  const std::string written = file.fileName().toStdString();
  if (zipClose(zip, nullptr) != ZIP_OK || !file.setPermissions(kPackagePermissions) ||
      std::rename(written.c_str(), inPath.c_str()) != 0)
    Fail(GError::kUNIXSystem, "cannot write the package \"" + inPath + "\"");
  file.setAutoRemove(false);
}

}  // namespace ppstandin
