// Zip archives for the plug-in's tests, written with the bundled minizip writer or by Info-ZIP's programs.
#pragma once

#include <QtGlobal>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace plugintest {

// The modification time of every entry the writer makes, in the MS-DOS form (date in the upper half).
constexpr quint32 kEntryDosTime = 0x5A2B6A3C;

// One entry of an archive made by WriteZip. Encrypted entries are encrypted here with a fixed header, so that a
// given wrong password always meets the same check byte.
struct ZipEntry {
  std::string mName{};  // the raw name bytes
  std::string mData{};
  bool mDeflate = true;          // deflated, else stored
  std::string mPassword{};       // classic encryption with this password; empty: none
  bool mDataDescriptor = false;  // sizes and checksum after the data, the check byte from the time (as Info-ZIP
                                 // and the minizip writer do); else the check byte from the checksum
  quint32 mMode = 0100644;       // the Unix mode, the upper half of the external attributes
  quint32 mAttributes = 0;       // their lower half (0x10: a folder)
  std::string mExtra{};          // the extra field of the central directory
  bool mBadChecksum = false;     // a declared checksum that does not match the data
  bool mFlipByte = false;        // the middle byte of the stored (compressed, encrypted) data flipped
  quint64 mDeclaredSize = 0;     // the uncompressed size declared; 0: the real one
};

// Writes an archive of the entries, in their order, at inPath (replacing a file there); the test fails when the
// writer fails.
void WriteZip(const std::string& inPath, const std::vector<ZipEntry>& inEntries);

// An extra-field block: the 2-byte tag, the 4-byte big-endian length and the payload.
std::string ExtraBlock(quint16 inTag, qint32 inLength, const std::string& inPayload);
// The name block of an entry: tag D3 D7, the UTF-8 byte-order mark and inName.
std::string NameBlock(const std::string& inName);

// Flips a byte in the middle of the stored data of the entry inName of the archive, past its encryption header,
// so that the entry no longer reads whole; the test fails when there is no such entry.
void CorruptEntry(const std::string& inArchive, const std::string& inName);

// Makes the end records of the archive (as WriteZip leaves it) declare inCount entries, whatever it holds: in its
// end record up to 0xFFFE, else in a zip64 end record and locator put before it (the end record's counts then
// 0xFFFF), as a writer of that many entries would. The test fails when the archive has no end record.
void DeclareEntryCount(const std::string& inArchive, quint64 inCount);
// Gives the archive's last entry (as WriteZip leaves it) a comment that covers the end record, and puts the
// header of a further entry, a copy of the last one named inName (of the same length), into the end record's
// comment: an entry that is reached only past the central directory's end. The declared count grows by one.
void AddEntryPastDirectory(const std::string& inArchive, const std::string& inName);
// Adds to the end record's comment a zip64 end record whose directory covers the whole archive and a locator that
// leads to it but names an archive of two disks, a locator that a reader of one-disk archives does not follow.
void AddLocatorOfAnotherDisk(const std::string& inArchive);

// The script that writes archives with Python's zipfile and lists what zipfile reads in archives
// (support/zipfixtures.py), run with python3 and inArguments; true when it ran and ended well.
bool RunZipFixtures(const std::vector<std::string>& inArguments);
// Writes, with Python's zipfile, an archive of stored entries (name, data) in their order at inPath; the test fails
// when that fails.
void WritePythonZip(const std::string& inPath, const std::vector<std::pair<std::string, std::string>>& inEntries);
// The entries that Python's zipfile lists in each archive of inArchives, by path: their raw names and extra fields,
// in the order of their central directory; an archive that zipfile refuses is missing. The test fails when the
// script fails; inScratch names a file it may write.
struct ListedEntry {
  std::string mName;
  std::string mExtra;
};
std::map<std::string, std::vector<ListedEntry>> ListWithPython(const std::vector<std::string>& inArchives,
                                                               const std::string& inScratch);

// Runs a program (looked up in PATH) with the arguments in the folder inFolder (empty: the test's own), its
// output discarded; its exit code, -1 when it could not run or did not end within a minute.
int RunProgram(const std::vector<std::string>& inArguments, const std::string& inFolder = std::string());

}  // namespace plugintest
