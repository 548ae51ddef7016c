// The exception inside the stand-in host: a host result code and a text saying what failed.
#pragma once

#include <stdexcept>
#include <string>

#include "illustrator/HostTypes.h"

namespace aihost {

// Thrown by the host's own parts (documents, the PDF writer, presets, page ranges) and turned into the result of
// the suite operation that reached them; what() is the text, Code() the host code.
class HostFailure : public std::runtime_error {
public:
  HostFailure(ASErr inCode, const std::string& inText) : std::runtime_error(inText), mCode(inCode) {}

  ASErr Code() const noexcept { return mCode; }

private:
  ASErr mCode;
};

}  // namespace aihost
