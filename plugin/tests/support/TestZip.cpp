// Zip archives for the plug-in's tests.
#include "TestZip.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <gtest/gtest.h>
#include <quazip/unzip.h>
#include <quazip/zip.h>
#include <zlib.h>

#include "testing/ChildProcess.h"
#include "zip/ZipCryptoKeys.h"

namespace plugintest {

namespace {

// Version made by: Unix (3), format 3.0.
constexpr uLong kMadeBy = 0x031E;

// Raw deflate: the negative window bits leave out the zlib header and trailer, as zip entry data
// needs. The output is sized by deflateBound, so a single Z_FINISH call completes the stream, and
// the string is cut to total_out.
std::string Deflate(const std::string& inData) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&stream, static_cast<uLong>(inData.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(inData.data()));
  stream.avail_in = static_cast<uInt>(inData.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// Each keys.Encrypt call also advances the keys, so bytes must go through in file order. First
// come kHeaderSize - 1 header bytes from the fixed pattern 17 * i + 5, then the check byte, then
// the data.
std::string Encrypt(const std::string& inData, const std::string& inPassword, unsigned char inCheck) {
  ZipCryptoKeys keys(QByteArray::fromStdString(inPassword));
  std::string out;
  for (int i = 0; i < ZipCryptoKeys::kHeaderSize - 1; ++i)
    out.push_back(static_cast<char>(keys.Encrypt(static_cast<unsigned char>(17 * i + 5))));
  out.push_back(static_cast<char>(keys.Encrypt(inCheck)));
  for (char byte : inData)
    out.push_back(static_cast<char>(keys.Encrypt(static_cast<unsigned char>(byte))));
  return out;
}

// The general purpose flags the entry starts with: encrypted, and the data-descriptor flag, which the writer sets
// itself only for deflated entries.
uLong Flags(const ZipEntry& inEntry) {
  // Bit 0x1 marks the entry as encrypted, and bit 0x8 says that the CRC and sizes follow the data
  // in a data descriptor.
  return (inEntry.mPassword.empty() ? 0 : 0x1) | (inEntry.mDataDescriptor ? 0x8 : 0);
}

// The entry is opened in raw mode (the 1 before -MAX_WBITS), so the library writes the given bytes
// as they are. That is why deflating and encrypting happen here, and why the CRC and size are
// passed to zipCloseFileInZipRaw64 by hand.
void WriteEntry(zipFile inZip, const ZipEntry& inEntry) {
  const uLong crc =
      crc32(0, reinterpret_cast<const Bytef*>(inEntry.mData.data()), static_cast<uInt>(inEntry.mData.size()));
  std::string stored = inEntry.mDeflate ? Deflate(inEntry.mData) : inEntry.mData;
  const bool encrypted = !inEntry.mPassword.empty();
  if (encrypted) {
    // The last header byte is what readers check a password against: the CRC's high byte, or bits
    // 8 to 15 of kEntryDosTime when a data descriptor is written.
    const uLong check = inEntry.mDataDescriptor ? (kEntryDosTime >> 8) & 0xFF : (crc >> 24) & 0xFF;
    stored = Encrypt(stored, inEntry.mPassword, static_cast<unsigned char>(check));
  }
  // Bit 0x20 of the middle stored byte is flipped after encryption, so the stored data no longer
  // matches what the CRC describes; an empty entry is left alone.
  if (inEntry.mFlipByte && !stored.empty())
    stored[stored.size() / 2] = static_cast<char>(stored[stored.size() / 2] ^ 0x20);
  // The data-descriptor flag belongs to the archive handle, not to one entry, so it is set or
  // cleared before every entry.
  if (inEntry.mDataDescriptor)
    zipSetFlags(inZip, ZIP_WRITE_DATA_DESCRIPTOR);
  else
    zipClearFlags(inZip, ZIP_WRITE_DATA_DESCRIPTOR);
  zip_fileinfo info{};
  info.dosDate = kEntryDosTime;
  // The Unix mode goes in the high 16 bits of the external attributes and mAttributes in the low
  // ones; mode 0100644 with attributes 0 gives 0x81A40000.
  info.external_fa = (static_cast<uLong>(inEntry.mMode) << 16) | inEntry.mAttributes;
  // The flagBase argument carries Flags(inEntry), and the password argument is null because
  // encryption was already done above.
  ASSERT_EQ(zipOpenNewFileInZip4_64(inZip, inEntry.mName.c_str(), &info, nullptr, 0,
                                    inEntry.mExtra.empty() ? nullptr : inEntry.mExtra.data(),
                                    static_cast<uInt>(inEntry.mExtra.size()), nullptr,
                                    inEntry.mDeflate ? Z_DEFLATED : 0, inEntry.mDeflate ? 6 : 0, 1, -MAX_WBITS, 8,
                                    Z_DEFAULT_STRATEGY, nullptr, 0, kMadeBy, Flags(inEntry), 0),
            ZIP_OK)
      << inEntry.mName;
  // Nothing is written for an empty entry.
  if (!stored.empty()) {
    ASSERT_EQ(zipWriteInFileInZip(inZip, stored.data(), static_cast<unsigned>(stored.size())), ZIP_OK);
  }
  // A non-zero mDeclaredSize is recorded as the uncompressed size instead of the real one, so a
  // declared size of zero cannot be asked for. mBadChecksum records the CRC with its lowest bit
  // flipped.
  const quint64 size = inEntry.mDeclaredSize != 0 ? inEntry.mDeclaredSize : inEntry.mData.size();
  ASSERT_EQ(zipCloseFileInZipRaw64(inZip, size, inEntry.mBadChecksum ? crc ^ 1 : crc), ZIP_OK);
}

// A file that cannot be opened gives an empty string.
std::string ReadBytes(const std::string& inPath) {
  std::ifstream file(inPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& inPath, const std::string& inBytes) {
  std::ofstream(inPath, std::ios::binary | std::ios::trunc) << inBytes;
}

// Reads inSize bytes as little-endian, starting from the most significant; the bytes 34 12 give
// 0x1234.
quint64 Little(const std::string& inBytes, size_t inAt, int inSize) {
  quint64 value = 0;
  for (int i = inSize - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(inBytes[inAt + static_cast<size_t>(i)]);
  return value;
}

// Writes the lowest byte first into bytes that must already reach inAt + inSize; any higher bytes
// of inValue beyond inSize are dropped.
void PutLittle(std::string& ioBytes, size_t inAt, quint64 inValue, int inSize) {
  for (int i = 0; i < inSize; ++i)
    ioBytes[inAt + static_cast<size_t>(i)] = static_cast<char>((inValue >> (8 * i)) & 0xFF);
}

std::string Little(quint64 inValue, int inSize) {
  std::string bytes(static_cast<size_t>(inSize), '\0');
  PutLittle(bytes, 0, inValue, inSize);
  return bytes;
}

// The position of the end record WriteZip wrote (it writes no archive comment).
size_t EndRecord(const std::string& inBytes) {
  // The end record must be exactly its 22 fixed bytes from the end of the file; any other layout
  // is a recorded failure, and npos comes back when the signature is missing.
  const size_t end = inBytes.rfind(std::string("PK\x05\x06", 4));
  EXPECT_NE(end, std::string::npos) << "no end record";
  EXPECT_EQ(end + 22, inBytes.size()) << "an archive comment";
  return end;
}

}  // namespace

// Only the counts change; the directory's own headers stay as they are, so the archive can claim
// more or fewer entries than it holds.
void DeclareEntryCount(const std::string& inArchive, quint64 inCount) {
  std::string bytes = ReadBytes(inArchive);
  const size_t end = EndRecord(bytes);
  if (end == std::string::npos)
    return;
  // Counts below 0xFFFF fit the end record's two 2-byte fields: entries on this disk at +8, and
  // entries in total at +10.
  if (inCount < 0xFFFF) {
    PutLittle(bytes, end + 8, inCount, 2);
    PutLittle(bytes, end + 10, inCount, 2);
    WriteBytes(inArchive, bytes);
    return;
  }
  // Otherwise the directory's size and offset move into a zip64 end record. Its size field, 44,
  // counts its 56 bytes less the first 12, and it carries versions 45 and both disk numbers 0.
  const quint64 directorySize = Little(bytes, end + 12, 4);
  const quint64 directoryOffset = Little(bytes, end + 16, 4);
  // The zip64 end record (its size counted from after its size field), then the locator that leads to it.
  const std::string zip64 = std::string("PK\x06\x06", 4) + Little(44, 8) + Little(45, 2) + Little(45, 2) +
                            Little(0, 4) + Little(0, 4) + Little(inCount, 8) + Little(inCount, 8) +
                            Little(directorySize, 8) + Little(directoryOffset, 8);
  // The zip64 record is inserted where the end record stood, so the locator points at offset end,
  // on disk 0, with 1 disk in total.
  const std::string locator = std::string("PK\x06\x07", 4) + Little(0, 4) + Little(end, 8) + Little(1, 4);
  std::string record = bytes.substr(end);
  // 0xFFFF in both counts sends readers to the zip64 record for the real values; a count of
  // exactly 0xFFFF also takes this path.
  PutLittle(record, 8, 0xFFFF, 2);
  PutLittle(record, 10, 0xFFFF, 2);
  WriteBytes(inArchive, bytes.substr(0, end) + zip64 + locator + record);
}

// Appends a renamed copy of the last directory header after the end record, where readers that
// walk headers by the entry count reach it. The recorded directory size and offset are left
// unchanged.
void AddEntryPastDirectory(const std::string& inArchive, const std::string& inName) {
  std::string bytes = ReadBytes(inArchive);
  const size_t end = EndRecord(bytes);
  if (end == std::string::npos)
    return;
  // The last header of the directory: the one that ends at the end record.
  size_t last = std::string::npos;
  // Each directory header is 46 fixed bytes plus its name, extra and comment lengths, found at
  // +28, +30 and +32. The one whose total ends exactly at the end record is the last.
  for (size_t at = bytes.find(std::string("PK\x01\x02", 4)); at < end;
       at = bytes.find(std::string("PK\x01\x02", 4), at + 1)) {
    if (at + 46 + Little(bytes, at + 28, 2) + Little(bytes, at + 30, 2) + Little(bytes, at + 32, 2) == end)
      last = at;
  }
  ASSERT_NE(last, std::string::npos) << "no directory header ends at the end record";
  std::string copy = bytes.substr(last, end - last);
  // The new name overwrites the old one in place, so it must have the same length.
  ASSERT_EQ(Little(copy, 28, 2), inName.size()) << "the names differ in length";
  copy.replace(46, inName.size(), inName);
  std::string record = bytes.substr(end);
  // The last header's comment grows by the end record's 22 bytes, so it swallows the end record
  // and ends where the copy begins.
  PutLittle(bytes, last + 32, Little(bytes, last + 32, 2) + record.size(), 2);
  // Both counts rise by one for the copy. The end record's comment length becomes the copy's size,
  // for example 56 for a 10-byte name with no extra or comment, so the file still ends where that
  // comment does.
  PutLittle(record, 8, Little(record, 8, 2) + 1, 2);
  PutLittle(record, 10, Little(record, 10, 2) + 1, 2);
  PutLittle(record, 20, copy.size(), 2);
  WriteBytes(inArchive, bytes.substr(0, end) + record + copy);
}

// Appends a zip64 end record and a locator after the end record, as part of its comment, with the
// locator naming 2 disks in total.
void AddLocatorOfAnotherDisk(const std::string& inArchive) {
  std::string bytes = ReadBytes(inArchive);
  const size_t end = bytes.rfind(std::string("PK\x05\x06", 4));
  ASSERT_NE(end, std::string::npos) << "no end record";
  // Unlike EndRecord, an existing comment is allowed, as long as nothing follows it.
  ASSERT_EQ(end + 22 + Little(bytes, end + 20, 2), bytes.size()) << "bytes after the end record's comment";
  // 56 bytes of zip64 end record plus the 20-byte locator.
  constexpr size_t kAdded = 56 + 20;
  // The counts are copied from the end record; the zip64 record's directory size is the file's new
  // size, and its offset is 0.
  const quint64 count = Little(bytes, end + 10, 2);
  const std::string zip64 = std::string("PK\x06\x06", 4) + Little(44, 8) + Little(45, 2) + Little(45, 2) +
                            Little(0, 4) + Little(0, 4) + Little(count, 8) + Little(count, 8) +
                            Little(bytes.size() + kAdded, 8) + Little(0, 8);
  // The locator points at the old file size, which is where the zip64 record is appended.
  const std::string locator = std::string("PK\x06\x07", 4) + Little(0, 4) + Little(bytes.size(), 8) + Little(2, 4);
  // The end record's comment length grows by 76, so the added records count as its comment and the
  // file still ends where the end record says.
  PutLittle(bytes, end + 20, Little(bytes, end + 20, 2) + kAdded, 2);
  WriteBytes(inArchive, bytes + zip64 + locator);
}

// An existing file is removed first so that the archive is created anew rather than appended to;
// entries are then written in order through the QFile.
void WriteZip(const std::string& inPath, const std::vector<ZipEntry>& inEntries) {
  QFile::remove(QString::fromStdString(inPath));
  QFile file(QString::fromStdString(inPath));
  zipFile zip = zipOpen64(&file, APPEND_STATUS_CREATE);
  ASSERT_NE(zip, nullptr) << inPath;
  for (const ZipEntry& entry : inEntries)
    WriteEntry(zip, entry);
  ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// The tag goes high byte first, and the length as four bytes, most significant first. inLength is
// separate from the payload, so a block can declare a length that differs from it; -1 becomes
// 0xFFFFFFFF.
std::string ExtraBlock(quint16 inTag, qint32 inLength, const std::string& inPayload) {
  const quint32 length = static_cast<quint32>(inLength);
  std::string block;
  block.push_back(static_cast<char>(inTag >> 8));
  block.push_back(static_cast<char>(inTag & 0xFF));
  for (int shift = 24; shift >= 0; shift -= 8)
    block.push_back(static_cast<char>((length >> shift) & 0xFF));
  return block + inPayload;
}

std::string NameBlock(const std::string& inName) {
  // The payload is the UTF-8 byte order mark followed by inName, and its true size is declared.
  const std::string payload = "\xEF\xBB\xBF" + inName;
  return ExtraBlock(0xD3D7, static_cast<qint32>(payload.size()), payload);
}

// The archive is read in a block of its own, so its QFile is closed before the fstream rewrites a
// byte.
void CorruptEntry(const std::string& inArchive, const std::string& inName) {
  ZPOS64_T offset = 0;
  {
    QFile file(QString::fromStdString(inArchive));
    unzFile archive = unzOpen64(&file);
    ASSERT_NE(archive, nullptr) << inArchive;
    unz_file_info64 info{};
    int method = 0;
    int level = 0;
    // The name is matched case-sensitively, and the entry is opened raw, neither inflated nor
    // decrypted, because only the position of its data is needed.
    const bool found = unzLocateFile(archive, inName.c_str(), 1) == UNZ_OK &&
                       unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
                       unzOpenCurrentFile2(archive, &method, &level, 1) == UNZ_OK;
    if (found) {
      // Targets the middle of the data after the encryption header: with a compressed size of
      // kHeaderSize + 100, the byte kHeaderSize + 50 past the start of the data.
      offset = unzGetCurrentFileZStreamPos64(archive) + ZipCryptoKeys::kHeaderSize +
               (info.compressed_size - ZipCryptoKeys::kHeaderSize) / 2;
      unzCloseCurrentFile(archive);
    }
    unzClose(archive);
    ASSERT_TRUE(found) << inName << " in " << inArchive;
  }
  std::fstream file(inArchive, std::ios::in | std::ios::out | std::ios::binary);
  file.seekg(static_cast<std::streamoff>(offset));
  const int byte = file.get();
  file.seekp(static_cast<std::streamoff>(offset));
  // XOR with 0x55 changes four bits of the byte, whatever its value.
  file.put(static_cast<char>(byte ^ 0x55));
  ASSERT_TRUE(file.good()) << inArchive;
}

// Runs in a child process: a failed chdir gives 126 and a failed execvp gives 127. The program's
// output and errors go to /dev/null, and the wait lasts at most a minute.
int RunProgram(const std::vector<std::string>& inArguments, const std::string& inFolder) {
  testsupport::ChildProcess child([&] {
    if (!inFolder.empty() && chdir(inFolder.c_str()) != 0)
      return 126;
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    std::vector<char*> arguments;
    for (const std::string& argument : inArguments)
      arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    execvp(arguments[0], arguments.data());
    return 127;
  });
  return child.Wait(std::chrono::minutes(1));
}

bool RunZipFixtures(const std::vector<std::string>& inArguments) {
  // The script's path comes from PLUGIN_ZIP_FIXTURES at build time; success means exit code 0.
  std::vector<std::string> arguments = {"python3", PLUGIN_ZIP_FIXTURES};
  arguments.insert(arguments.end(), inArguments.begin(), inArguments.end());
  return RunProgram(arguments) == 0;
}

void WritePythonZip(const std::string& inPath, const std::vector<std::pair<std::string, std::string>>& inEntries) {
  // Each entry becomes two arguments, its name and then its data, after the "write" command and
  // the archive path.
  std::vector<std::string> arguments = {"write", inPath};
  for (const auto& [name, data] : inEntries) {
    arguments.push_back(name);
    arguments.push_back(data);
  }
  ASSERT_TRUE(RunZipFixtures(arguments)) << "Python's zipfile did not write " << inPath;
}

std::map<std::string, std::vector<ListedEntry>> ListWithPython(const std::vector<std::string>& inArchives,
                                                               const std::string& inScratch) {
  // The script writes its listing to inScratch as a JSON object keyed by archive; each value is an
  // array of entries whose name and extra field are hexadecimal text.
  std::map<std::string, std::vector<ListedEntry>> listed;
  std::vector<std::string> arguments = {"list", inScratch};
  arguments.insert(arguments.end(), inArchives.begin(), inArchives.end());
  // A failed run is recorded, but reading goes on; a scratch file that cannot be opened gives an
  // empty map.
  EXPECT_TRUE(RunZipFixtures(arguments)) << "Python's zipfile did not list the archives";
  QFile file(QString::fromStdString(inScratch));
  if (!file.open(QIODevice::ReadOnly))
    return listed;
  const QJsonObject archives = QJsonDocument::fromJson(file.readAll()).object();
  EXPECT_EQ(archives.size(), static_cast<int>(inArchives.size()));
  for (auto archive = archives.begin(); archive != archives.end(); ++archive) {
    // Values that are not arrays are skipped, so such an archive is absent from the map.
    if (!archive.value().isArray())
      continue;
    std::vector<ListedEntry>& entries = listed[archive.key().toStdString()];
    for (const QJsonValue& entry : archive.value().toArray()) {
      const QJsonObject fields = entry.toObject();
      // Hex keeps names and extra fields byte for byte, including bytes that are not valid text.
      entries.push_back({QByteArray::fromHex(fields.value("name").toString().toLatin1()).toStdString(),
                         QByteArray::fromHex(fields.value("extra").toString().toLatin1()).toStdString()});
    }
  }
  return listed;
}

}  // namespace plugintest
