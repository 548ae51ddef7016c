// GZipNames: how the zip reader decodes the names of archive entries and makes them safe for the file system.
#pragma once

#include <QByteArray>
#include <QString>

// Static operations only; no state. Names come from another program's archive: nothing here trusts their bytes.
class GZipNames {
public:
  GZipNames() = delete;

  // True for at least 3 bytes of which the first three are the UTF-8 byte-order mark EF BB BF.
  static bool HasUTF8BOM(const QByteArray& inBytes);
  // True when the Qt text codec inCodecName exists and converts the bytes without an invalid character and
  // without a cut-off sequence at the end.
  static bool IsValidForCodec(const QByteArray& inBytes, const char* inCodecName);
  // IsValidForCodec with "UTF-8".
  static bool IsValidUTF8(const QByteArray& inBytes);
  // The bytes up to the first NUL read as UTF-8 (an invalid sequence becomes U+FFFD).
  static QString FromUTF8(const QByteArray& inBytes);
  // The bytes read as Mac OS Roman through the Qt codec "Apple Roman"; a null string when the codec is missing.
  static QString DecodeAppleRoman(const QByteArray& inBytes);
  // The name with every control character and every replacement or object-replacement character made '_',
  // in Unicode normalisation form D.
  static QString SanitizeName(const QString& inName);
  // The name with every control character (U+0000 to U+001F, U+007F and U+0080 to U+009F) made '_'.
  static QString ReplaceControlCharacters(const QString& inName);
};
