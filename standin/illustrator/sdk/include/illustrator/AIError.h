// The host's exception: a failed host call's result code, thrown by the plug-in side's C++ wrappers.
#pragma once

#include <exception>
#include <string>

#include "illustrator/HostTypes.h"

namespace ai {

// Thrown with the non-zero result code of a host operation. what() names the code ("host error 'PARM'").
class Error : public std::exception {
public:
  explicit Error(ASErr inCode) : mCode(inCode), mText("host error " + CodeText(inCode)) {}

  ASErr Code() const noexcept { return mCode; }
  const char* what() const noexcept override { return mText.c_str(); }

  // A code as text: 'PARM' when all four bytes are printable ASCII, else the decimal number.
  static std::string CodeText(ASErr inCode) {
    const auto bits = static_cast<std::uint32_t>(inCode);
    std::string text = "'";
    for (int shift = 24; shift >= 0; shift -= 8) {
      const char byte = static_cast<char>((bits >> shift) & 0xFF);
      if (byte < 0x20 || byte > 0x7E)
        return std::to_string(inCode);
      text += byte;
    }
    return text + "'";
  }

private:
  ASErr mCode;
  std::string mText;
};

// Throws ai::Error when inCode is not kNoErr.
inline void Check(ASErr inCode) {
  if (inCode != kNoErr)
    throw Error(inCode);
}

}  // namespace ai
