// GZipNames: decoding and sanitising the names of zip entries.
#include "plugin/GZipNames.h"

#include <QTextCodec>

namespace {

constexpr char16_t kReplacementCharacter = 0xFFFD;
constexpr char16_t kObjectReplacementCharacter = 0xFFFC;
constexpr char16_t kDelete = 0x7F;
// The C1 control characters, which a name read as Latin-1 (a Mac OS Roman letter, for instance) brings along.
constexpr char16_t kFirstC1 = 0x80;
constexpr char16_t kLastC1 = 0x9F;

QByteArray UpToFirstNul(const QByteArray& inBytes) {
  const int nul = inBytes.indexOf('\0');
  return nul < 0 ? inBytes : inBytes.left(nul);
}

}  // namespace

bool GZipNames::HasUTF8BOM(const QByteArray& inBytes) {
  return inBytes.size() >= 3 && static_cast<unsigned char>(inBytes[0]) == 0xEF &&
         static_cast<unsigned char>(inBytes[1]) == 0xBB && static_cast<unsigned char>(inBytes[2]) == 0xBF;
}

bool GZipNames::IsValidForCodec(const QByteArray& inBytes, const char* inCodecName) {
  QTextCodec* codec = QTextCodec::codecForName(inCodecName);
  if (codec == nullptr)
    return false;
  QTextCodec::ConverterState state;
  codec->toUnicode(inBytes.constData(), inBytes.size(), &state);
  // A sequence cut off at the end is no invalid character to Qt: it waits for more bytes that never come.
  return state.invalidChars == 0 && state.remainingChars == 0;
}

bool GZipNames::IsValidUTF8(const QByteArray& inBytes) { return IsValidForCodec(inBytes, "UTF-8"); }

QString GZipNames::FromUTF8(const QByteArray& inBytes) { return QString::fromUtf8(UpToFirstNul(inBytes)); }

QString GZipNames::DecodeAppleRoman(const QByteArray& inBytes) {
  QTextCodec* codec = QTextCodec::codecForName("Apple Roman");
  if (codec == nullptr)
    return QString();
  return codec->toUnicode(inBytes);
}

QString GZipNames::ReplaceControlCharacters(const QString& inName) {
  QString name = inName;
  for (QChar& character : name) {
    const char16_t code = character.unicode();
    if (code < 0x20 || code == kDelete || (code >= kFirstC1 && code <= kLastC1))
      character = QLatin1Char('_');
  }
  return name;
}

QString GZipNames::SanitizeName(const QString& inName) {
  QString name = ReplaceControlCharacters(inName);
  for (QChar& character : name) {
    if (character.unicode() == kReplacementCharacter || character.unicode() == kObjectReplacementCharacter)
      character = QLatin1Char('_');
  }
  return name.normalized(QString::NormalizationForm_D);
}
