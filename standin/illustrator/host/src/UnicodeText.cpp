// UTF-8 and UTF-16 conversions: strict, and replacing what is not UTF-8.
#include "aihost/UnicodeText.h"

#include <utility>

namespace aihost {

namespace {

// The code point of the UTF-8 sequence at inBytes[inAt] and its length; 0 for a truncated or invalid sequence,
// an overlong form, an encoded surrogate or a code point above U+10FFFF.
std::size_t DecodeOne(const unsigned char* inBytes, std::size_t inLength, std::size_t inAt, char32_t& outPoint) {
  const unsigned char lead = inBytes[inAt];
  if (lead < 0x80) {
    outPoint = lead;
    return 1;
  }
  int more = 0;
  char32_t point = 0;
  char32_t least = 0;
  // The lead byte gives the number of continuation bytes and its payload bits; least is the
  // smallest code point that this length may carry, so the overlong C0 80, which decodes to 0,
  // fails the check below.
  if ((lead & 0xE0) == 0xC0) {
    more = 1, point = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    more = 2, point = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    more = 3, point = lead & 0x07, least = 0x10000;
  } else {
    // A lone continuation byte (10xxxxxx) or a lead of F8 or above is not a sequence start.
    return 0;
  }
  // There must be more bytes after the lead; a three-byte lead at the second-to-last byte leaves 2
  // bytes, and 2 is not more than 2, so the sequence is truncated.
  if (inLength - inAt <= static_cast<std::size_t>(more))
    return 0;
  for (int i = 1; i <= more; ++i) {
    const unsigned char next = inBytes[inAt + i];
    if ((next & 0xC0) != 0x80)
      return 0;
    point = (point << 6) | (next & 0x3F);
  }
  if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
    return 0;
  outPoint = point;
  return static_cast<std::size_t>(more) + 1;
}

// For U+1F600, 0x1F600 - 0x10000 is 0xF600, giving the pair 0xD800 + 0x3D = D83D and 0xDC00 +
// 0x200 = DE00.
void AppendUTF16(char32_t inPoint, std::u16string& ioText) {
  if (inPoint >= 0x10000) {
    inPoint -= 0x10000;
    ioText.push_back(static_cast<char16_t>(0xD800 + (inPoint >> 10)));
    ioText.push_back(static_cast<char16_t>(0xDC00 + (inPoint & 0x3FF)));
  } else {
    ioText.push_back(static_cast<char16_t>(inPoint));
  }
}

// Decodes inBytes into outText; a byte that does not begin a valid sequence becomes U+FFFD when inReplacing, else
// ends the decoding with false.
bool Decode(const char* inBytes, std::size_t inLength, bool inReplacing, std::u16string& outText) {
  outText.clear();
  // A UTF-16 text never has more units than the UTF-8 input has bytes, so one reservation is
  // enough.
  outText.reserve(inLength);
  const auto* bytes = reinterpret_cast<const unsigned char*>(inBytes);
  for (std::size_t at = 0; at < inLength;) {
    // DecodeOne writes outPoint only on success, so presetting U+FFFD makes a failed sequence
    // append the replacement with no extra branch.
    char32_t point = 0xFFFD;
    const std::size_t length = DecodeOne(bytes, inLength, at, point);
    if (length == 0 && !inReplacing)
      return false;
    AppendUTF16(point, outText);
    // A bad sequence is skipped one byte at a time, so E2 41 becomes U+FFFD and then "A", and each
    // invalid byte gives its own U+FFFD.
    at += length == 0 ? 1 : length;
  }
  return true;
}

}  // namespace

bool DecodeUTF8(const char* inBytes, std::size_t inLength, std::u16string& outText) {
  // Decoding goes into a local, so outText is left unchanged when the bytes are not valid UTF-8.
  std::u16string text;
  if (!Decode(inBytes, inLength, false, text))
    return false;
  outText = std::move(text);
  return true;
}

std::u16string DecodeUTF8Replacing(const char* inBytes, std::size_t inLength) {
  std::u16string text;
  Decode(inBytes, inLength, true, text);
  return text;
}

std::string EncodeUTF8(const std::u16string& inText) {
  std::string bytes;
  bytes.reserve(inText.size());
  for (std::size_t at = 0; at < inText.size(); ++at) {
    // A high surrogate followed by a low one is joined into one code point; D83D DE00 gives
    // 0x1F600 and then the four bytes F0 9F 98 80.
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
