// Vorlund::ZipArchive: reads the entries of a password-protected zip archive into folders or into memory.
#pragma once

#include <memory>

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>

// minizip's 64-bit information record of an entry.
struct unz_file_info64_s;

namespace Vorlund {

// A read-only view of one zip archive through minizip, entry by entry: StartIterate opens the archive and goes
// to the first entry, Next to the following ones; the current entry's name is decoded (from a name block of its
// own in the entry's extra field, else from the raw name bytes as UTF-8 or Mac OS Roman) and sanitised
// (GZipNames). Entries are extracted into a folder or read into memory, with a password for the classic
// (PKWARE) encryption. Texts are translated in the context "Vorlund::ZipArchive".
//
// Archives come from another program: the password is checked at open against the check byte of the entry's
// encryption header (a wrong one fails there), an encrypted entry needs a password, names that are absolute or
// lead out of the target folder are refused, nothing is written outside the target or through a link, the
// permissions added from an entry never give group or others write access, and what is read into memory is
// capped and said to be whole or not.
//
// Every failure of the library is reported through GZipDiagnostics; extraction failures also set the last
// error. The archive is open from the first StartIterate to the destructor. Main thread only.
class ZipArchive : public QObject {
  Q_OBJECT

public:
  // The size of the pieces in which entries are read and written.
  static constexpr int kChunkSize = 4096;
  // Longer entry names or extra fields make an entry unreadable (a null name).
  static constexpr unsigned long kMaxNameSize = 65536;
  static constexpr unsigned long kMaxExtraSize = 65536;
  // The most ExtractCurrentToMemory reads: ample for a preset or a preferences file.
  static constexpr qint64 kMaxMemoryEntrySize = 64LL * 1024 * 1024;

  // Keeps the path with native separators; opens nothing yet.
  explicit ZipArchive(const QString& inPath, QObject* inParent = nullptr);
  // Closes the archive when it is open.
  ~ZipArchive() override;
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // Opens the archive when needed and goes to the first entry; the number of entries the archive declares, 0
  // when the archive cannot be opened or read, holds none, or its first entry cannot be reached or does not lie
  // in the central directory that the library read (AtEnd is then true).
  int StartIterate();
  // True when the current index has reached the entry count, or the walk ended at an entry it could not reach.
  bool AtEnd() const { return mIndex >= mCount; }
  // The current entry's decoded, sanitised name; null when its information could not be read.
  QString CurrentName() const { return mCurrentName; }
  // Whether the current entry is a folder: its name ends in '/' or '\' or its external attributes have the
  // MS-DOS folder bit; false without a current entry.
  bool CurrentIsFolder() const;
  // Goes to the next entry (the index moves on even when this fails); false at the end or when the next
  // entry or its information cannot be read. The declared count is only a claim: an entry that cannot be reached,
  // or whose header does not lie inside the central directory that the library read (the offset and size of the
  // end record it took), ends the walk (AtEnd becomes true) with one report, however many entries were declared.
  bool Next();

  // Writes the current entry below inTargetFolder: a folder entry (a name ending in '/' or the folder attribute)
  // as that folder, a file entry as a new file with the entry's data, both with missing parent folders made,
  // '\' taken as a separator. The permissions of the entry's Unix mode (ModeToPermissions, with inExtraModeBits)
  // are added to what the item has, never group or other write. False, with the last error set, for an entry
  // without a name, a name that is absolute or leads outside or onto the target folder, a folder that cannot be
  // made, an item in the way that is no plain file (a link is never written through), an entry that cannot be
  // opened with inPassword (a wrong one, none for an encrypted entry), and a failed read or write, data that
  // ends before its declared size among them (the file is then deleted). When only the final close fails (the data's
  // checksum does not match), the written file stays and the call returns false: such a file must not be used.
  bool ExtractCurrent(const QString& inTargetFolder, const QString& inPassword, quint32 inExtraModeBits);

  // The current entry's data. A null array when the entry cannot be opened with inPassword or is declared
  // larger than kMaxMemoryEntrySize. After a failure while reading or at the final close (a checksum that does
  // not match, or data that ends before its declared size) the data read before it. outWhole, when given, is set
  // to whether the array holds the entry's whole, verified data: only such data may be used.
  QByteArray ExtractCurrentToMemory(const QString& inPassword, bool* outWhole = nullptr);

  // Whether the current entry is encrypted and inPassword (or no password, when it is empty) is refused by the
  // check byte of its encryption header; false for an entry that is not encrypted, one whose header cannot be
  // read (a damaged one) and without a current entry.
  bool CurrentRefusesPassword(const QString& inPassword);

  // The text of the last extraction failure; initially a text that says there was none.
  QString GetLastError() const { return mLastError; }

  // The Qt permissions of the Unix mode in the upper 16 bits of inExternalAttributes (owner, group and other
  // execute when it has none of the nine permission bits), combined with those of inExtraModeBits (laid out
  // the same way, without that default).
  static QFile::Permissions ModeToPermissions(quint32 inExternalAttributes, quint32 inExtraModeBits);

  // An entry's name as CurrentName gives it, from its raw name bytes (up to the first NUL) and its extra field:
  // the name block's text when there is one, else the bytes as UTF-8 when they are valid, else as Mac OS Roman;
  // sanitised (GZipNames::SanitizeName).
  static QString DecodeName(const QByteArray& inRawName, const QByteArray& inExtra);

  // Reads an extra field as blocks of a 2-byte tag, a 4-byte big-endian signed length and the payload; true,
  // with outName set, for the first block tagged D3 D7 whose payload begins with the UTF-8 byte-order mark (the
  // name is the UTF-8 text after the mark). False at the end of the bytes or at a block that does not fit.
  static bool ParseNameBlocks(const char* inExtra, qint64 inLength, QString& outName);

private:
  // Opens the archive unless it is open; false, with a report, when it cannot be opened.
  bool OpenArchive();
  // Reads the current entry's information and name; false, with a null name, when it cannot be read.
  bool ReadCurrentEntryInfo();
  // Takes the bounds of the central directory that the library read, from the end record it took; bounds that
  // hold no entry when they cannot be told or when other readers would take another record.
  void ReadLibraryDirectory();
  // Whether the zip64 end record at inRecord, of the size field inSize, is followed by the locator that leads to
  // it and by the end record, as other readers find them.
  bool IsZip64RecordAsOthersFindIt(qint64 inRecord, quint64 inSize);
  // Whether the 20 bytes at inLocator (right before the end record the library took) are a zip64 locator that
  // leads another reader to a zip64 end record; also true when they cannot be read. Bytes with a locator's
  // signature that lead to none (the end of an entry's comment, say) are not: every reader then falls back to
  // the end record.
  bool IsLocatorOthersFollow(qint64 inLocator);
  // Whether the four bytes at inAt are a zip64 end record's signature.
  bool HasZip64RecordAt(quint64 inAt);
  // Whether the end record at inEnd is the last one in the archive and within the part that other readers search.
  bool IsLastEndRecord(qint64 inEnd);
  // Whether the current entry's header lies wholly inside the central directory that the library read.
  bool IsCurrentInDirectory();
  // Reports that the walk ends at the current index because the central directory ends before it.
  void ReportDirectoryEnd(const QString& inOperation);
  // Opens the current entry for reading: an encrypted one only with a password whose check byte matches.
  bool OpenCurrentEntry(const QString& inPassword);
  // Whether inPassword decrypts the check byte of the current entry's encryption header.
  bool CheckPassword(const QByteArray& inPassword);
  enum PasswordTest { kPasswordFits, kPasswordRefused, kHeaderUnreadable };
  // What the check byte of the current entry's encryption header says of inPassword.
  PasswordTest TestPassword(const QByteArray& inPassword);
  // Writes the opened current entry into a new file at inPath; see ExtractCurrent.
  bool ExtractFile(const QString& inPath, const QString& inRelative, QFile::Permissions inAdded);

  QString mPath;
  QFile mFile;
  // minizip's archive handle; null while the archive is not open.
  void* mHandle;
  int mIndex;
  int mCount;
  // Where the central directory that the library read begins and ends, in the library's count of the archive's
  // bytes (the count of its entries' offsets).
  quint64 mDirectoryStart;
  quint64 mDirectoryEnd;
  std::unique_ptr<unz_file_info64_s> mInfo;
  QString mCurrentName;
  QString mLastError;
};

}  // namespace Vorlund
