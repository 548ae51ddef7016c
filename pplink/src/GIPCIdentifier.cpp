// Identifiers of inter-process objects and their character check.
#include "pplink/GIPCIdentifier.h"

#include "core/GASCIIEncoding.h"
#include "core/GException.h"
#include "core/GIPCErrorCodes.h"
#include "core/GString.h"

namespace {

// Only ASCII letters, digits and the underscore pass. Any other byte, such as a slash, a space or
// a dot, makes Check throw kInvalidIdentifier.
bool IsAllowed(u8 inByte) {
  return (inByte >= 'A' && inByte <= 'Z') || (inByte >= 'a' && inByte <= 'z') || (inByte >= '0' && inByte <= '9') ||
         inByte == '_';
}

}  // namespace

GIPCIdentifier::GIPCIdentifier(const GString& inText) {
  // An empty text gives an empty identifier without any check.
  if (inText.IsEmpty())
    return;
  GEncoding* ascii = GASCIIEncoding::GetInstance();
  inText.GetBytes(mBytes, ascii);
  // The bytes are decoded back and compared with the text, so a text that does not survive the
  // round trip through ASCII unchanged is refused rather than stored altered.
  if (GString(mBytes, ascii, true) != inText)
    throw GSimpleException(GIPCError::kInvalidIdentifier);
  Check();
}

GIPCIdentifier::GIPCIdentifier(const char* inText) : mBytes(inText) { Check(); }

GIPCIdentifier::GIPCIdentifier(const GBuffer& inBytes) : mBytes(inBytes) { Check(); }

GIPCIdentifier GIPCIdentifier::operator+(const GIPCIdentifier& inOther) const {
  // No new check is needed: the allowed set is judged byte by byte, and both parts have already
  // passed it.
  GIPCIdentifier joined(*this);
  joined.mBytes += inOther.mBytes;
  return joined;
}

void GIPCIdentifier::Check() const {
  for (i32 i = 0; i < mBytes.mLength; ++i) {
    if (!IsAllowed(mBytes.mData[i]))
      throw GSimpleException(GIPCError::kInvalidIdentifier);
  }
}
