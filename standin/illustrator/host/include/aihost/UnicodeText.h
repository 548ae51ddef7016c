// Conversions between UTF-8 and UTF-16 for the host's Unicode strings.
#pragma once

#include <cstddef>
#include <string>

namespace aihost {

// Decodes UTF-8. False, with outText unchanged, for a truncated or invalid sequence, an overlong form, an encoded
// surrogate or a code point above U+10FFFF.
bool DecodeUTF8(const char* inBytes, std::size_t inLength, std::u16string& outText);

// Decodes UTF-8 as DecodeUTF8 does, each byte that does not begin a valid sequence becoming U+FFFD.
std::u16string DecodeUTF8Replacing(const char* inBytes, std::size_t inLength);

// Encodes UTF-16 as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string EncodeUTF8(const std::u16string& inText);

}  // namespace aihost
