// Fuzz target: zip archives as any writer may have made them, walked and extracted by the plug-in's zip reader into
// a folder and into memory, with the seeds' password, a wrong one and none. Checked: the walk ends within what the
// archive's size can hold, yields no more entries than the central directory that the library located holds, and
// reports a damaged count at most once; everything made lies inside the target
// folder, is no link and is not writable by group or others; an entry never gives more bytes than it declares,
// whole data has its declared size and checksum, and an encrypted entry is never whole without a password or (unless
// empty) under two passwords.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <quazip/unzip.h>
#include <zlib.h>

#include "FuzzSupport.h"
#include "plugin/GZipDiagnostics.h"
#include "plugin/ZipArchive.h"

namespace {

// Archives declare sizes freely: larger entries are left out here, so that a few bytes cannot make the run write
// gigabytes. (The reader's own cap for memory is far above this.)
constexpr ZPOS64_T kLargestExtracted = 1 << 20;
// The least a central directory header takes: the walk cannot reach more entries than the archive holds such.
constexpr size_t kHeaderSize = 46;

int sWalkReports = 0;

quint64 LittleEndian(const QByteArray& inBytes, int inAt, int inSize) {
  quint64 value = 0;
  for (int i = inSize - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(inBytes[inAt + i]);
  return value;
}

// How many headers lie whole, one after the other from its start, in the central directory that the library
// located on ioFile (inRaw's device), counted in the directory's own bytes. The library reads the archive's comment
// from right behind the fixed part of the end record it took (the zip64 end record when it followed a locator):
// the directory is the size that record gives, right before it.
size_t HeadersInLibraryDirectory(unzFile inRaw, QFile& ioFile) {
  if (inRaw == nullptr || unzGetGlobalComment(inRaw, nullptr, 0) < 0)
    return 0;
  const qint64 record = ioFile.pos() - 22;
  if (record < 0 || !ioFile.seek(record))
    return 0;
  const QByteArray end = ioFile.read(56);
  quint64 size = 0;
  if (end.size() == 56 && end.startsWith("PK\x06\x06"))
    size = LittleEndian(end, 40, 8);
  else if (end.size() >= 22 && end.startsWith("PK\x05\x06"))
    size = LittleEndian(end, 12, 4);
  else
    return 0;
  if (size > static_cast<quint64>(record) || !ioFile.seek(record - static_cast<qint64>(size)))
    return 0;
  const QByteArray directory = ioFile.read(static_cast<qint64>(size));
  size_t count = 0;
  for (int at = 0; at + static_cast<int>(kHeaderSize) <= directory.size(); ++count) {
    if (directory.mid(at, 4) != QByteArray("PK\x01\x02", 4))
      break;
    const int length = static_cast<int>(kHeaderSize + LittleEndian(directory, at + 28, 2) +
                                        LittleEndian(directory, at + 30, 2) + LittleEndian(directory, at + 32, 2));
    if (length > directory.size() - at)
      break;
    at += length;
  }
  return count;
}

// The entry's data read into memory with inPassword; checks what the reader says of it against its header.
bool ReadWhole(Vorlund::ZipArchive& ioArchive, const QString& inPassword, const unz_file_info64& inInfo) {
  bool whole = false;
  const QByteArray data = ioArchive.ExtractCurrentToMemory(inPassword, &whole);
  fuzz::Require(static_cast<ZPOS64_T>(data.size()) <= inInfo.uncompressed_size, "more bytes than declared");
  if (whole) {
    fuzz::Require(static_cast<ZPOS64_T>(data.size()) == inInfo.uncompressed_size, "whole data of another size");
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(data.constData()), static_cast<uInt>(data.size()));
    fuzz::Require(crc == inInfo.crc, "whole data that fails its checksum");
  }
  return whole;
}

void CheckEntry(Vorlund::ZipArchive& ioArchive, const unz_file_info64& inInfo, const QString& inTarget) {
  const bool encrypted = (inInfo.flag & 1) != 0;
  if (inInfo.uncompressed_size <= kLargestExtracted ||
      inInfo.uncompressed_size > static_cast<ZPOS64_T>(Vorlund::ZipArchive::kMaxMemoryEntrySize)) {
    const bool right = ReadWhole(ioArchive, QString::fromLatin1(fuzz::kSeedPassword), inInfo);
    const bool wrong = ReadWhole(ioArchive, QStringLiteral("not the seeds' password"), inInfo);
    const bool none = ReadWhole(ioArchive, QString(), inInfo);
    if (encrypted) {
      fuzz::Require(!none, "an encrypted entry read whole without a password");
      // An empty entry holds nothing to protect: the one check byte of its header may pass under both.
      fuzz::Require(!(right && wrong) || inInfo.uncompressed_size == 0,
                    "an encrypted entry read whole under two passwords");
    }
  }
  if (inInfo.uncompressed_size > kLargestExtracted)
    return;
  if (!ioArchive.ExtractCurrent(inTarget, QString::fromLatin1(fuzz::kSeedPassword), 0))
    return;
  const QString relative = QDir::cleanPath(ioArchive.CurrentName().replace(QLatin1Char('\\'), QLatin1Char('/')));
  const QByteArray path = QFile::encodeName(inTarget + QLatin1Char('/') + relative);
  struct stat info {};
  fuzz::Require(lstat(path.constData(), &info) == 0, "an extraction that made nothing");
  if (ioArchive.CurrentIsFolder()) {
    fuzz::Require(S_ISDIR(info.st_mode), "a folder entry that made no folder");
    return;
  }
  fuzz::Require(S_ISREG(info.st_mode), "a file entry that made no plain file");
  fuzz::Require(static_cast<ZPOS64_T>(info.st_size) == inInfo.uncompressed_size, "a file of another size");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  fuzz::StartFramework();
  static const bool sStarted = [] {
    umask(022);
    GZipDiagnostics::RegisterSink(QStringLiteral("fuzz"), [](int, const QString&, const QString& inOperation) {
      if (inOperation == QLatin1String("Next"))
        ++sWalkReports;
    });
    return true;
  }();
  (void)sStarted;
  const std::string archivePath = fuzz::WriteScratchFile("archive.zip", inData, inSize);
  const std::string jail = fuzz::ScratchFolder() + "/jail";
  fuzz::EmptyFolder(jail);
  const QString target = QString::fromStdString(jail + "/out");
  sWalkReports = 0;

  // A second handle on the archive walks in step with the reader and gives each entry's header as written.
  QFile rawFile(QString::fromStdString(archivePath));
  unzFile raw = unzOpen64(&rawFile);
  {
    Vorlund::ZipArchive archive(QString::fromStdString(archivePath));
    const bool any = archive.StartIterate() > 0;
    if (any)
      fuzz::Require(raw != nullptr && unzGoToFirstFile(raw) == UNZ_OK, "an entry the library cannot reach");
    size_t steps = 0;
    while (!archive.AtEnd()) {
      fuzz::Require(++steps <= inSize / kHeaderSize + 1, "a walk beyond what the archive can hold");
      unz_file_info64 info{};
      if (!archive.CurrentName().isNull() &&
          unzGetCurrentFileInfo64(raw, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK)
        CheckEntry(archive, info, target);
      archive.Next();
      unzGoToNextFile(raw);
    }
    fuzz::Require(!archive.Next(), "a walk that goes on after its end");
    fuzz::Require(steps <= HeadersInLibraryDirectory(raw, rawFile), "a walk past the directory the library located");
  }
  if (raw != nullptr)
    unzClose(raw);
  fuzz::Require(sWalkReports <= 1, "a damaged count reported more than once");

  // Nothing but the target folder in the jail, and no link and nothing writable by others in it.
  for (const std::string& item : fuzz::ItemsBelow(jail)) {
    fuzz::Require(item.compare(0, jail.size() + 4, jail + "/out") == 0 &&
                      (item.size() == jail.size() + 4 || item[jail.size() + 4] == '/'),
                  "an item outside the target folder");
    struct stat info {};
    fuzz::Require(lstat(item.c_str(), &info) == 0 && !S_ISLNK(info.st_mode), "a link among the extracted items");
    fuzz::Require((info.st_mode & (S_IWGRP | S_IWOTH)) == 0, "an item writable by group or others");
  }
  return 0;
}
