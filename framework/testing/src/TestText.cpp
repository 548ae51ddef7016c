// Builders of buffers and strings for tests and benchmarks.
#include "testing/TestText.h"

#include <cstring>

#include "core/GString.h"
#include "core/GUTF8Text.h"
#include "core/GUnicodeEncoding.h"

namespace testsupport {

// Each int keeps only its low 8 bits, so 0x1FF and -1 both become 0xFF.
GBuffer Bytes(std::initializer_list<int> inBytes) {
  GBuffer buffer;
  for (int byte : inBytes)
    buffer.AppendByte(static_cast<u8>(byte));
  return buffer;
}

// Each int is cut to 16 bits and appended as one unit by AppendUnit.
GBuffer Units(std::initializer_list<int> inUnits) {
  GBuffer buffer;
  for (int unit : inUnits)
    buffer.AppendUnit(static_cast<u16>(unit));
  return buffer;
}

GBuffer BytesBuffer(const std::string& inBytes) { return GBuffer(inBytes.data(), static_cast<i32>(inBytes.size())); }

// The length is in bytes, twice the unit count. The units are copied as they lie in memory.
GBuffer UnitsBuffer(const std::u16string& inUnits) {
  return GBuffer(inUnits.data(), static_cast<i32>(2 * inUnits.size()));
}

// A zero or negative length gives "" without touching mData.
std::string BufferBytes(const GBuffer& inBuffer) {
  if (inBuffer.mLength <= 0)
    return std::string();
  return std::string(reinterpret_cast<const char*>(inBuffer.mData), static_cast<size_t>(inBuffer.mLength));
}

std::u16string BufferUnits(const GBuffer& inBuffer) {
  // A trailing odd byte is dropped, so a length of 5 gives 2 units.
  std::u16string units(static_cast<size_t>(inBuffer.mLength > 0 ? inBuffer.mLength / 2 : 0), u'\0');
  if (!units.empty())
    std::memcpy(&units[0], inBuffer.mData, 2 * units.size());
  return units;
}

// Uppercase byte pairs separated by spaces: bytes 0x0A, 0xFF give "0A FF". An empty buffer gives
// "".
std::string Hex(const GBuffer& inBuffer) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (i32 i = 0; i < inBuffer.mLength; ++i) {
    if (i > 0)
      text += ' ';
    text += kDigits[inBuffer.mData[i] >> 4];
    text += kDigits[inBuffer.mData[i] & 15];
  }
  return text;
}

// The units are read through the installed Unicode encoding, with inKeep passed on unchanged.
GString UnicodeText(const std::u16string& inUnits, bool inKeep) {
  return GString(UnitsBuffer(inUnits), GUnicodeEncoding::GetInstance(), inKeep);
}

GString BytesText(const std::string& inBytes, GEncoding* inEncoding) {
  return GString(inBytes.data(), static_cast<i32>(inBytes.size()), inEncoding, true);
}

std::u16string TextUnits(const GString& inText) {
  return BufferUnits(inText.GetBytes(GUnicodeEncoding::GetInstance()));
}

std::string Utf8(const GString& inText) { return GUTF8Text::ToUtf8(inText); }

// True when Normalize composes e plus a combining acute into the single U+00E9. Where
// normalization leaves the text as it is, this is false.
bool NfcAvailable() {
  GBuffer text = UnitsBuffer(u"e\u0301");
  GUnicodeEncoding::GetInstance()->Normalize(text);
  return BufferUnits(text) == u"\u00E9";
}

}  // namespace testsupport
