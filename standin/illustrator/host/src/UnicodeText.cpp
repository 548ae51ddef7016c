// Strict UTF-8 and UTF-16 conversions.
#include "aihost/UnicodeText.h"

namespace aihost {

bool DecodeUTF8(const char* inBytes, std::size_t inLength, std::u16string& outText) {
  std::u16string text;
  text.reserve(inLength);
  const auto* bytes = reinterpret_cast<const unsigned char*>(inBytes);
  std::size_t at = 0;
  while (at < inLength) {
    const unsigned char lead = bytes[at];
    if (lead < 0x80) {
      text.push_back(lead);
      ++at;
      continue;
    }
    int more = 0;
    char32_t point = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
      more = 1, point = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      more = 2, point = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      more = 3, point = lead & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (inLength - at <= static_cast<std::size_t>(more))
      return false;
    for (int i = 1; i <= more; ++i) {
      const unsigned char next = bytes[at + i];
      if ((next & 0xC0) != 0x80)
        return false;
      point = (point << 6) | (next & 0x3F);
    }
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
      return false;
    if (point >= 0x10000) {
      point -= 0x10000;
      text.push_back(static_cast<char16_t>(0xD800 + (point >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
    } else {
      text.push_back(static_cast<char16_t>(point));
    }
    at += more + 1;
  }
  outText = std::move(text);
  return true;
}

std::string EncodeUTF8(const std::u16string& inText) {
  std::string bytes;
  bytes.reserve(inText.size());
  for (std::size_t at = 0; at < inText.size(); ++at) {
    char32_t point = inText[at];
    if (point >= 0xD800 && point <= 0xDBFF && at + 1 < inText.size() && inText[at + 1] >= 0xDC00 &&
        inText[at + 1] <= 0xDFFF) {
      point = 0x10000 + ((point - 0xD800) << 10) + (inText[at + 1] - 0xDC00);
      ++at;
    } else if (point >= 0xD800 && point <= 0xDFFF) {
      point = 0xFFFD;
    }
    if (point < 0x80) {
      bytes.push_back(static_cast<char>(point));
    } else if (point < 0x800) {
      bytes.push_back(static_cast<char>(0xC0 | (point >> 6)));
      bytes.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
      bytes.push_back(static_cast<char>(0xE0 | (point >> 12)));
      bytes.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else {
      bytes.push_back(static_cast<char>(0xF0 | (point >> 18)));
      bytes.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
  }
  return bytes;
}

}  // namespace aihost
