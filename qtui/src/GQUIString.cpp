// The conversions between Qt strings and the framework's texts.
#include "qtui/GQUIString.h"

#include <cstring>

#include "core/GArray.h"
#include "core/GBuffer.h"
#include "core/GPathName.h"
#include "core/GString.h"
#include "core/GStringTables.h"
#include "core/GUnicodeEncoding.h"

namespace {

constexpr u16 kCR = 0x0D;
constexpr u16 kLF = 0x0A;

// The number of 16-bit units before the first zero unit among inCount units.
i32 UnitsBeforeZero(const u16* inUnits, i32 inCount) {
  // Example: units {65, 0, 66} with inCount 3 give 1; with no zero unit the whole count comes
  // back.
  for (i32 i = 0; i < inCount; ++i) {
    if (inUnits[i] == 0)
      return i;
  }
  return inCount;
}

// CR LF becomes LF, then every remaining CR becomes LF.
void UseLFLineEnds(QString& ioText) {
  // Texts without CR are left untouched and skip both replacements.
  if (!ioText.contains(QChar(kCR)))
    return;
  // CR LF pairs go first: replacing lone CRs first would turn "a\r\nb" into "a\n\nb" instead of
  // "a\nb".
  ioText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  ioText.replace(QChar(kCR), QChar(kLF));
}

}  // namespace

namespace GQUIString {

// The Unicode encoding yields two bytes per 16-bit unit, so count is half the byte length; an odd
// trailing byte is dropped, and no units at all give an empty text.
QString& FromGString(QString& outText, const GString& inText) {
  GBuffer units;
  inText.GetBytes(units, GUnicodeEncoding::GetInstance());
  const i32 count = units.mLength / 2;
  if (count <= 0) {
    outText.clear();
    return outText;
  }
  // The string is allocated uninitialised and then filled with the raw units, which avoids a
  // second conversion.
  outText = QString(count, Qt::Uninitialized);
  std::memcpy(outText.data(), units.GetCString(), static_cast<size_t>(count) * 2);
  // Everything from the first zero unit on is dropped, so an embedded zero ends the text.
  outText.truncate(UnitsBeforeZero(outText.utf16(), count));
  UseLFLineEnds(outText);
  return outText;
}

// The input is copied so that the caller's buffer keeps its CR bytes; line ends follow the same
// rule as in UseLFLineEnds, applied to bytes.
QString& FromUTF8(QString& outText, const GBuffer& inUTF8) {
  GBuffer bytes(inUTF8);
  bytes.ReplaceAll(0, GBuffer("\r\n"), GBuffer("\n"));
  bytes.ReplaceByte(0, '\r', '\n');
  const char* data = bytes.GetCString();
  // memchr is called only on a non-empty buffer; the text stops at the first zero byte, or covers
  // every byte when there is none.
  const void* zero = bytes.mLength > 0 ? std::memchr(data, 0, static_cast<size_t>(bytes.mLength)) : nullptr;
  const i32 length = zero == nullptr ? bytes.mLength : static_cast<i32>(static_cast<const char*>(zero) - data);
  outText = QString::fromUtf8(data, length);
  return outText;
}

QString& FromPathName(QString& outText, const GPathName& inPath) { return FromGString(outText, inPath.GetString()); }

// An empty path gives an empty text without asking the path for its native form.
QString& FromNativePath(QString& outText, const GPathName& inPath) {
  if (inPath.IsEmpty()) {
    outText.clear();
    return outText;
  }
  return FromGString(outText, inPath.GetNativePath());
}

QString& FromStringID(QString& outText, u32 inID) { return FromGString(outText, GStringTables::GetString(inID)); }

// The text is cut at its first zero unit and handed over as count * 2 bytes of 16-bit units;
// inKeepEncoding is passed on unchanged.
GString& ToGString(GString& outText, const QString& inText, bool inKeepEncoding) {
  const u16* units = inText.utf16();
  const i32 count = UnitsBeforeZero(units, inText.size());
  outText = GString(units, count * 2, GUnicodeEncoding::GetInstance(), inKeepEncoding);
  return outText;
}

GPathName& ToPathName(GPathName& outPath, const QString& inText, bool inKeepEncoding) {
  GString text;
  ToGString(text, inText, inKeepEncoding);
  outPath = GPathName(text);
  return outPath;
}

// A throw part way through clears the list before rethrowing, so callers never see a partly filled
// list.
QStringList& ToQStringList(QStringList& outList, const GArray<GString>& inTexts) {
  outList.clear();
  try {
    QString text;
    for (i32 i = 0; i < inTexts.mCount; ++i)
      outList.append(FromGString(text, inTexts[i]));
  } catch (...) {
    outList.clear();
    throw;
  }
  return outList;
}

}  // namespace GQUIString
