// Framework strings to and from UTF-8 standard strings: the form in which texts go to and come from the system.
#pragma once

#include <string>
#include <string_view>

class GString;

namespace GUTF8Text {

// The UTF-8 form of inText; empty for an empty or cleared text.
std::string ToUtf8(const GString& inText);
// A string of the UTF-8 bytes of inText with the UTF-8 encoding kept; the empty text gives a cleared string.
GString FromUtf8(std::string_view inText);

}  // namespace GUTF8Text
