// Vorlund::ZipArchive: reading zip entries through minizip into folders and into memory.
#include "plugin/ZipArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <limits>
#include <new>

#include <QDataStream>
#include <QDir>
#include <QFileInfo>

#include <quazip/unzip.h>

#include "core/GConsumeError.h"
#include "core/GFileSystem.h"
#include "core/GPathName.h"
#include "plugin/GZipDiagnostics.h"
#include "plugin/GZipNames.h"
#include "text/QtText.h"
#include "zip/ZipCryptoKeys.h"

namespace Vorlund {

namespace {

// General purpose flags of an entry.
constexpr unsigned long kEncryptedFlag = 0x1;
constexpr unsigned long kDataDescriptorFlag = 0x8;
// The MS-DOS folder attribute in the low byte of the external attributes.
constexpr quint32 kFolderAttribute = 0x10;
// The name block's tag.
constexpr quint16 kNameBlockTag = 0xD3D7;
// The fixed part of an entry's header in the central directory.
constexpr quint64 kDirectoryHeaderSize = 46;
// The fixed parts of the end record (its comment follows) and of the zip64 end record.
constexpr qint64 kEndRecordSize = 22;
constexpr qint64 kZip64EndRecordSize = 56;
// The zip64 end record's locator.
constexpr qint64 kZip64LocatorSize = 20;
// How far before the end record's fixed part its comment may begin: the longest comment.
constexpr qint64 kEndSearchSize = 0xFFFF;

// The nine Unix permission bits and their Qt permissions.
struct PermissionBit {
  quint32 mMode;
  QFile::Permission mPermission;
};
constexpr PermissionBit kPermissionBits[] = {
    {0400, QFile::ReadOwner}, {0200, QFile::WriteOwner}, {0100, QFile::ExeOwner},
    {0040, QFile::ReadGroup}, {0020, QFile::WriteGroup}, {0010, QFile::ExeGroup},
    {0004, QFile::ReadOther}, {0002, QFile::WriteOther}, {0001, QFile::ExeOther},
};
// What an entry without a Unix mode gets: execute for its owner, group and others.
const QFile::Permissions kDefaultPermissions = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
// What an entry may never add.
const QFile::Permissions kNeverAdded = QFile::WriteGroup | QFile::WriteOther;

QFile::Permissions PermissionsOfMode(quint32 inMode) {
  QFile::Permissions permissions;
  for (const PermissionBit& bit : kPermissionBits) {
    if ((inMode & bit.mMode) != 0)
      permissions |= bit.mPermission;
  }
  return permissions;
}

mode_t ModeOfPermissions(QFile::Permissions inPermissions) {
  mode_t mode = 0;
  for (const PermissionBit& bit : kPermissionBits) {
    if (inPermissions.testFlag(bit.mPermission))
      mode |= bit.mMode;
  }
  return mode;
}

// The password as the library takes it, wiped when it goes.
class PasswordBytes {
public:
  explicit PasswordBytes(const QString& inPassword) : mBytes(inPassword.toLatin1()) {}
  ~PasswordBytes() { mBytes.fill('\0'); }
  PasswordBytes(const PasswordBytes&) = delete;
  PasswordBytes& operator=(const PasswordBytes&) = delete;
  const QByteArray& Get() const { return mBytes; }

private:
  QByteArray mBytes;
};

// Whether inRelative (separators '/') names an item strictly below the folder it is taken in; inCleaned is the
// name with "." and ".." resolved.
bool StaysBelow(const QString& inRelative, const QString& inCleaned) {
  if (inRelative.startsWith(QLatin1Char('/')) || inCleaned.isEmpty() || inCleaned == QLatin1String(".") ||
      inCleaned.startsWith(QLatin1Char('/')))
    return false;
  return inCleaned != QLatin1String("..") && !inCleaned.startsWith(QLatin1String("../"));
}

// True when inPath lies below inFolder once every link is resolved.
bool IsInside(const QString& inPath, const QString& inFolder) {
  return GFileSystem::IsInsideFolder(QtText::ToPathName(inPath), QtText::ToPathName(inFolder));
}

// Opens the file for writing without following a link: a new file, or a plain file that is there already
// (truncated). -1 for anything else in the way or a failure.
int OpenOutputFile(const QByteArray& inPath) {
  const int created = open(inPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (created >= 0 || errno != EEXIST)
    return created;
  struct stat info;
  if (lstat(inPath.constData(), &info) != 0 || !S_ISREG(info.st_mode))
    return -1;
  return open(inPath.constData(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
}

bool WriteAll(int inFile, const char* inData, int inLength) {
  while (inLength > 0) {
    const ssize_t written = write(inFile, inData, static_cast<size_t>(inLength));
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return false;
    inData += written;
    inLength -= static_cast<int>(written);
  }
  return true;
}

quint64 LittleEndian(const QByteArray& inBytes, int inAt, int inSize) {
  quint64 value = 0;
  for (int i = inSize - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(inBytes[inAt + i]);
  return value;
}

// Adds inAdded to the permissions of the open file.
void AddPermissions(int inFile, QFile::Permissions inAdded) {
  struct stat info;
  if (fstat(inFile, &info) == 0)
    fchmod(inFile, (info.st_mode & 07777) | ModeOfPermissions(inAdded));
}

}  // namespace

ZipArchive::ZipArchive(const QString& inPath, QObject* inParent)
    : QObject(inParent),
      mPath(QDir::toNativeSeparators(inPath)),
      mHandle(nullptr),
      mIndex(0),
      mCount(0),
      mDirectoryStart(0),
      mDirectoryEnd(0),
      mInfo(std::make_unique<unz_file_info64>()),
      mLastError(tr("No last error, the user should not get this message.")) {}

ZipArchive::~ZipArchive() {
  if (mHandle != nullptr)
    unzClose(mHandle);
}

bool ZipArchive::OpenArchive() {
  if (mHandle != nullptr)
    return true;
  // The path is opened as it is written: the file system here does not normalise names, so the sanitised form
  // of a name could name another file.
  mFile.setFileName(mPath);
  mHandle = unzOpen64(&mFile);
  if (mHandle != nullptr) {
    ReadLibraryDirectory();
    return true;
  }
  GZipDiagnostics::Report(tr("Can't open zip archive: ") + mPath, QStringLiteral("OpenArchive"));
  return false;
}

int ZipArchive::StartIterate() {
  mIndex = 0;
  mCurrentName = QString();
  if (!OpenArchive())
    return 0;
  unz_global_info64 global;
  if (unzGetGlobalInfo64(mHandle, &global) != UNZ_OK) {
    GZipDiagnostics::Report(tr("Error with zipfile in unzGetGlobalInfo"), QStringLiteral("StartIterate"));
    mCount = 0;
    return 0;
  }
  mCount = global.number_entry > static_cast<ZPOS64_T>(INT_MAX) ? INT_MAX : static_cast<int>(global.number_entry);
  if (mCount > 0) {
    // An archive whose first entry cannot be reached has none to walk; nor has one whose first entry does not
    // stand where the directory that the library read begins (that directory is then not known).
    if (unzGoToFirstFile(mHandle) != UNZ_OK) {
      GZipDiagnostics::Report(tr("Error with zipfile in unzGoToFirstFile"), QStringLiteral("StartIterate"));
      mCount = 0;
    } else if (unzGetOffset64(mHandle) != mDirectoryStart || !IsCurrentInDirectory()) {
      ReportDirectoryEnd(QStringLiteral("StartIterate"));
      mCount = 0;
    } else {
      ReadCurrentEntryInfo();
    }
  }
  return mCount;
}

bool ZipArchive::Next() {
  ++mIndex;
  mCurrentName = QString();
  if (mIndex >= mCount)
    return false;
  // The count is the archive's claim: the walk ends, with one report, at the first entry that cannot be reached
  // or that does not lie in the central directory, however many more were declared.
  if (unzGoToNextFile(mHandle) != UNZ_OK) {
    GZipDiagnostics::Report(tr("Error with zipfile in unzGoToNextFile"), QStringLiteral("Next"));
    mCount = mIndex;
    return false;
  }
  if (!IsCurrentInDirectory()) {
    ReportDirectoryEnd(QStringLiteral("Next"));
    mCount = mIndex;
    return false;
  }
  return ReadCurrentEntryInfo();
}

bool ZipArchive::CurrentIsFolder() const {
  if (mHandle == nullptr || AtEnd() || mCurrentName.isEmpty())
    return false;
  return mCurrentName.endsWith(QLatin1Char('/')) || mCurrentName.endsWith(QLatin1Char('\\')) ||
         (mInfo->external_fa & kFolderAttribute) != 0;
}

void ZipArchive::ReadLibraryDirectory() {
  mDirectoryStart = 0;
  mDirectoryEnd = 0;
  // The library reads the archive's comment from right behind the fixed part of the end record it took (the zip64
  // end record when it followed a locator to one): where that read leaves the archive's device names the record.
  // Nothing is asked for, so nothing is read.
  if (unzGetGlobalComment(mHandle, nullptr, 0) < 0)
    return;
  const qint64 record = mFile.pos() - kEndRecordSize;
  if (record < 0 || !mFile.seek(record))
    return;
  const QByteArray bytes = mFile.read(kZip64EndRecordSize);
  quint64 size = 0;
  quint64 offset = 0;
  qint64 end = record;
  if (bytes.size() == kZip64EndRecordSize && bytes.startsWith("PK\x06\x06")) {
    if (!IsZip64RecordAsOthersFindIt(record, LittleEndian(bytes, 4, 8)))
      return;
    size = LittleEndian(bytes, 40, 8);
    offset = LittleEndian(bytes, 48, 8);
    end = record + kZip64EndRecordSize + kZip64LocatorSize;
  } else if (bytes.size() >= kEndRecordSize && bytes.startsWith("PK\x05\x06")) {
    // A locator right before the end record that the library did not follow (it stopped at a later signature, or
    // the locator leads nowhere it reads) is one that other readers may follow.
    if (record >= kZip64LocatorSize && IsLocatorOthersFollow(record - kZip64LocatorSize))
      return;
    size = LittleEndian(bytes, 12, 4);
    offset = LittleEndian(bytes, 16, 4);
  } else {
    return;
  }
  if (!IsLastEndRecord(end) || size > std::numeric_limits<quint64>::max() - offset)
    return;
  mDirectoryStart = offset;
  mDirectoryEnd = offset + size;
}

bool ZipArchive::IsZip64RecordAsOthersFindIt(qint64 inRecord, quint64 inSize) {
  // Other readers take the zip64 end record right before the locator that is right before the end record: the
  // record has no extensible data, and the locator names it, on the one disk there is.
  if (inSize != kZip64EndRecordSize - 12 || !mFile.seek(inRecord + kZip64EndRecordSize))
    return false;
  const QByteArray locator = mFile.read(kZip64LocatorSize + 4);
  return locator.size() == kZip64LocatorSize + 4 && locator.startsWith("PK\x06\x07") &&
         LittleEndian(locator, 4, 4) == 0 && LittleEndian(locator, 8, 8) == static_cast<quint64>(inRecord) &&
         LittleEndian(locator, 16, 4) == 1 && locator.mid(kZip64LocatorSize) == "PK\x05\x06";
}

bool ZipArchive::IsLocatorOthersFollow(qint64 inLocator) {
  if (!mFile.seek(inLocator))
    return true;
  const QByteArray locator = mFile.read(kZip64LocatorSize);
  if (locator.size() != kZip64LocatorSize)
    return true;
  if (!locator.startsWith("PK\x06\x07"))
    return false;
  // Python's zipfile takes the zip64 end record right before the locator, Info-ZIP the one at the offset that the
  // locator names; without a record at either place both read the end record, as the library does.
  return (inLocator >= kZip64EndRecordSize &&
          HasZip64RecordAt(static_cast<quint64>(inLocator - kZip64EndRecordSize))) ||
         HasZip64RecordAt(LittleEndian(locator, 8, 8));
}

bool ZipArchive::HasZip64RecordAt(quint64 inAt) {
  const qint64 length = mFile.size();
  if (length < 4 || inAt > static_cast<quint64>(length - 4) || !mFile.seek(static_cast<qint64>(inAt)))
    return false;
  return mFile.read(4) == "PK\x06\x06";
}

bool ZipArchive::IsLastEndRecord(qint64 inEnd) {
  // Other readers search the last 64 KiB and the end record's size for the last end record signature.
  const qint64 length = mFile.size();
  if (inEnd < length - kEndSearchSize - kEndRecordSize || !mFile.seek(inEnd + 1))
    return false;
  const QByteArray after = mFile.read(length - inEnd - 1);
  return after.size() == length - inEnd - 1 && !after.contains("PK\x05\x06");
}

bool ZipArchive::IsCurrentInDirectory() {
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(mHandle, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    return false;
  // The library's offset of the entry's header, counted as the directory's bounds are.
  const quint64 header = unzGetOffset64(mHandle);
  const quint64 size = kDirectoryHeaderSize + info.size_filename + info.size_file_extra + info.size_file_comment;
  return header >= mDirectoryStart && header <= mDirectoryEnd && size <= mDirectoryEnd - header;
}

void ZipArchive::ReportDirectoryEnd(const QString& inOperation) {
  GZipDiagnostics::Report(
      tr("The central directory of %1 ends before its entry %2 of %3").arg(mPath).arg(mIndex + 1).arg(mCount),
      inOperation);
}

bool ZipArchive::ReadCurrentEntryInfo() {
  mCurrentName = QString();
  *mInfo = unz_file_info64();
  if (unzGetCurrentFileInfo64(mHandle, mInfo.get(), nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
      mInfo->size_filename > kMaxNameSize || mInfo->size_file_extra > kMaxExtraSize) {
    *mInfo = unz_file_info64();
    return false;
  }
  QByteArray name(static_cast<int>(mInfo->size_filename) + 1, '\0');
  QByteArray extra(static_cast<int>(mInfo->size_file_extra) + 1, '\0');
  if (unzGetCurrentFileInfo64(mHandle, mInfo.get(), name.data(), static_cast<uLong>(name.size()), extra.data(),
                              static_cast<uLong>(extra.size()), nullptr, 0) != UNZ_OK) {
    *mInfo = unz_file_info64();
    return false;
  }
  name.truncate(static_cast<int>(mInfo->size_filename));
  extra.truncate(static_cast<int>(mInfo->size_file_extra));
  mCurrentName = DecodeName(name, extra);
  return true;
}

QString ZipArchive::DecodeName(const QByteArray& inRawName, const QByteArray& inExtra) {
  QString decoded;
  if (!ParseNameBlocks(inExtra.constData(), inExtra.size(), decoded) || decoded.isEmpty()) {
    const int nul = inRawName.indexOf('\0');
    const QByteArray raw = nul < 0 ? inRawName : inRawName.left(nul);
    decoded = GZipNames::IsValidUTF8(raw) ? QString::fromUtf8(raw) : GZipNames::DecodeAppleRoman(raw);
  }
  return GZipNames::SanitizeName(decoded);
}

bool ZipArchive::ParseNameBlocks(const char* inExtra, qint64 inLength, QString& outName) {
  if (inExtra == nullptr || inLength <= 0)
    return false;
  QDataStream stream(QByteArray::fromRawData(inExtra, static_cast<int>(inLength)));
  stream.setByteOrder(QDataStream::BigEndian);
  for (;;) {
    if (stream.atEnd())
      return false;
    quint16 tag = 0;
    qint32 length = 0;
    stream >> tag >> length;
    if (stream.status() != QDataStream::Ok)
      return false;
    // Compared unsigned, so that a negative length is as much too long as a huge one.
    if (static_cast<quint64>(static_cast<quint32>(length)) > static_cast<quint64>(inLength - 2))
      return false;
    QByteArray payload(length, '\0');
    if (stream.readRawData(payload.data(), length) != length)
      return false;
    if (tag == kNameBlockTag && GZipNames::HasUTF8BOM(payload)) {
      outName = GZipNames::FromUTF8(payload.mid(3));
      return true;
    }
  }
}

QFile::Permissions ZipArchive::ModeToPermissions(quint32 inExternalAttributes, quint32 inExtraModeBits) {
  QFile::Permissions permissions = PermissionsOfMode(inExternalAttributes >> 16);
  if (permissions == QFile::Permissions())
    permissions = kDefaultPermissions;
  return permissions | PermissionsOfMode(inExtraModeBits >> 16);
}

bool ZipArchive::CheckPassword(const QByteArray& inPassword) { return TestPassword(inPassword) == kPasswordFits; }

ZipArchive::PasswordTest ZipArchive::TestPassword(const QByteArray& inPassword) {
  int method = 0;
  int level = 0;
  if (unzOpenCurrentFile2(mHandle, &method, &level, 1) != UNZ_OK)
    return kHeaderUnreadable;
  unsigned char header[ZipCryptoKeys::kHeaderSize];
  const int read = unzReadCurrentFile(mHandle, header, sizeof header);
  unzCloseCurrentFile(mHandle);
  if (read != ZipCryptoKeys::kHeaderSize)
    return kHeaderUnreadable;
  ZipCryptoKeys keys(inPassword);
  unsigned char check = 0;
  for (unsigned char byte : header)
    check = keys.Decrypt(byte);
  // An entry whose sizes and checksum follow its data is checked against the high byte of its modification time.
  const unsigned long expected =
      (mInfo->flag & kDataDescriptorFlag) != 0 ? (mInfo->dosDate >> 8) & 0xFF : (mInfo->crc >> 24) & 0xFF;
  return check == expected ? kPasswordFits : kPasswordRefused;
}

bool ZipArchive::CurrentRefusesPassword(const QString& inPassword) {
  if (mHandle == nullptr || AtEnd() || mCurrentName.isNull() || (mInfo->flag & kEncryptedFlag) == 0)
    return false;
  if (inPassword.isEmpty())
    return true;
  const PasswordBytes password(inPassword);
  return TestPassword(password.Get()) == kPasswordRefused;
}

bool ZipArchive::OpenCurrentEntry(const QString& inPassword) {
  if (mHandle == nullptr || AtEnd() || mCurrentName.isNull())
    return false;
  if ((mInfo->flag & kEncryptedFlag) == 0)
    return unzOpenCurrentFile(mHandle) == UNZ_OK;
  if (inPassword.isEmpty())
    return false;
  const PasswordBytes password(inPassword);
  return CheckPassword(password.Get()) && unzOpenCurrentFilePassword(mHandle, password.Get().constData()) == UNZ_OK;
}

bool ZipArchive::ExtractCurrent(const QString& inTargetFolder, const QString& inPassword, quint32 inExtraModeBits) {
  const QString relative = QString(mCurrentName).replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (mHandle == nullptr || AtEnd() || relative.isEmpty()) {
    mLastError = tr("Can't read file %1 from %2. %2 is probably corrupt.").arg(relative, mPath);
    return false;
  }
  const QString cleaned = QDir::cleanPath(relative);
  const QString path = QDir::cleanPath(inTargetFolder + QLatin1Char('/') + cleaned);
  if (!QFileInfo(inTargetFolder).isDir())
    QDir().mkpath(inTargetFolder);
  if (!StaysBelow(relative, cleaned) || !IsInside(path, inTargetFolder)) {
    mLastError = tr("Can't extract %1: its name leads outside %2.").arg(relative, inTargetFolder);
    return false;
  }
  const QFile::Permissions added =
      ModeToPermissions(static_cast<quint32>(mInfo->external_fa), inExtraModeBits) & ~kNeverAdded;
  if (CurrentIsFolder()) {
    if (!QDir().mkpath(path)) {
      mLastError = tr("Can't create folder %1.").arg(path);
      return false;
    }
    QFile::setPermissions(path, QFile::permissions(path) | added);
    return true;
  }
  const QString folder = QFileInfo(path).path();
  if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
    mLastError = tr("Can't create folder %1.").arg(folder);
    return false;
  }
  // A link planted among the folders just made or found would lead the file elsewhere.
  if (!IsInside(path, inTargetFolder)) {
    mLastError = tr("Can't extract %1: its name leads outside %2.").arg(relative, inTargetFolder);
    return false;
  }
  if (!OpenCurrentEntry(inPassword)) {
    mLastError = tr("Can't read file %1 from %2. %2 is probably corrupt.").arg(relative, mPath);
    return false;
  }
  return ExtractFile(path, relative, added);
}

bool ZipArchive::ExtractFile(const QString& inPath, const QString& inRelative, QFile::Permissions inAdded) {
  const QByteArray native = QFile::encodeName(inPath);
  const int file = OpenOutputFile(native);
  if (file < 0) {
    mLastError = tr("Can't write in %1.").arg(inPath);
    unzCloseCurrentFile(mHandle);
    return false;
  }
  char chunk[kChunkSize];
  bool copied = true;
  ZPOS64_T total = 0;
  for (;;) {
    const int read = unzReadCurrentFile(mHandle, chunk, kChunkSize);
    if (read == 0) {
      // Data that ends before its declared size escapes the library's checksum test: it is a failed read.
      if (total != mInfo->uncompressed_size) {
        mLastError = tr("Can't read from %1").arg(mPath);
        copied = false;
      }
      break;
    }
    total += static_cast<ZPOS64_T>(read > 0 ? read : 0);
    if (read < 0) {
      mLastError = tr("Can't read from %1").arg(mPath);
      copied = false;
      break;
    }
    if (!WriteAll(file, chunk, read)) {
      mLastError = tr("Can't write to %1.").arg(inPath);
      copied = false;
      break;
    }
  }
  AddPermissions(file, inAdded);
  close(file);
  if (!copied) {
    unlink(native.constData());
    unzCloseCurrentFile(mHandle);
    return false;
  }
  if (unzCloseCurrentFile(mHandle) != UNZ_OK) {
    mLastError = tr("Can't close current file %1.").arg(inRelative);
    return false;
  }
  return true;
}

QByteArray ZipArchive::ExtractCurrentToMemory(const QString& inPassword, bool* outWhole) {
  const QString operation = QStringLiteral("ExtractCurrentToMemory");
  if (outWhole != nullptr)
    *outWhole = false;
  if (mInfo->uncompressed_size > static_cast<ZPOS64_T>(kMaxMemoryEntrySize)) {
    GZipDiagnostics::Report(tr("The entry %1 is larger than %2 bytes").arg(mCurrentName).arg(kMaxMemoryEntrySize),
                            operation);
    return QByteArray();
  }
  if (!OpenCurrentEntry(inPassword)) {
    GZipDiagnostics::Report(tr("Error with zipfile in unzOpenCurrentFilePassword"), operation);
    return QByteArray();
  }
  // The chunks are read straight into the array's storage, reserved at the declared size and one chunk more; a chunk
  // for which no memory can be had is a write into the buffer that fell short.
  QByteArray data;
  bool failed = false;
  GConsumeError<std::bad_alloc>("the array grows chunk by chunk without it",
                                [&] { data.reserve(static_cast<int>(mInfo->uncompressed_size) + kChunkSize); });
  for (;;) {
    const int filled = data.size();
    try {
      data.resize(filled + kChunkSize);
    } catch (const std::bad_alloc&) {
      GZipDiagnostics::Report(tr("Error in writing extracted file"), operation);
      failed = true;
      break;
    }
    const int read = unzReadCurrentFile(mHandle, data.data() + filled, kChunkSize);
    data.resize(filled + (read > 0 ? read : 0));
    if (read == 0)
      break;
    if (read < 0) {
      GZipDiagnostics::Report(tr("Error with zipfile in unzReadCurrentFile"), operation);
      failed = true;
      break;
    }
    if (data.size() > kMaxMemoryEntrySize) {
      GZipDiagnostics::Report(tr("The entry %1 is larger than %2 bytes").arg(mCurrentName).arg(kMaxMemoryEntrySize),
                              operation);
      data.truncate(static_cast<int>(kMaxMemoryEntrySize));
      failed = true;
      break;
    }
  }
  if (failed) {
    unzCloseCurrentFile(mHandle);
    return data;
  }
  // The library checks the data's checksum only when the declared size was read: data that ends early (a
  // damaged stream that happens to end) is never whole.
  if (unzCloseCurrentFile(mHandle) != UNZ_OK || static_cast<ZPOS64_T>(data.size()) != mInfo->uncompressed_size) {
    GZipDiagnostics::Report(tr("Error with zipfile in unzCloseCurrentFile"), operation);
    return data;
  }
  if (outWhole != nullptr)
    *outWhole = true;
  return data;
}

}  // namespace Vorlund
