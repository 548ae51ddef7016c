// Framework strings to and from UTF-8 standard strings.
#include "core/GUTF8Text.h"

#include "core/GString.h"
#include "core/GUTF8Encoding.h"

namespace GUTF8Text {

std::string ToUtf8(const GString& inText) {
  return inText.IsEmpty() ? std::string() : inText.ToStdString(GUTF8Encoding::GetInstance());
}

GString FromUtf8(std::string_view inText) {
  if (inText.empty())
    return GString();
  return GString(inText.data(), static_cast<i32>(inText.size()), GUTF8Encoding::GetInstance(), true);
}

}  // namespace GUTF8Text
