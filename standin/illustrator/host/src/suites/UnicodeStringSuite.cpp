// "AI Unicode String Suite": host strings made from and converted to UTF-8.
#include "SuiteTables.h"

#include <algorithm>
#include <cstring>

#include "HostCall.h"
#include "aihost/UnicodeText.h"

namespace aihost {

namespace {

// Only UTF-8 is accepted; any other encoding gives kBadParameterErr with the value received.
void CheckEncoding(std::int32_t inEncoding) {
  if (inEncoding != kAIUTF8CharacterEncoding)
    throw HostFailure(kBadParameterErr, "encoding " + std::to_string(inEncoding) + " is not UTF-8 (1)");
}

ASErr Initialize(const char* inBytes, std::size_t inLength, std::int32_t inEncoding, AIUnicodeStringRef* outString) {
  return HostCall(kAIUnicodeStringSuite, 1, [&](IllustratorHost& host) {
    *Required(outString, "the string") = nullptr;
    // A null byte pointer is allowed only with length 0, which makes an empty string.
    if (inBytes == nullptr && inLength != 0)
      throw HostFailure(kBadParameterErr, "Initialize: no bytes");
    CheckEncoding(inEncoding);
    std::u16string text;
    // Unlike file paths, invalid UTF-8 is refused here rather than replaced.
    if (!DecodeUTF8(inBytes, inLength, text))
      throw HostFailure(kBadParameterErr, "Initialize: the bytes are not valid UTF-8");
    *outString = host.Objects().NewString(std::move(text));
    return kNoErr;
  });
}

ASErr Destroy(AIUnicodeStringRef inString) {
  return HostCall(kAIUnicodeStringSuite, 2, [&](IllustratorHost& host) {
    // A string that was already destroyed, or was never made by this host, gives kBadParameterErr.
    if (!host.Objects().DestroyString(inString))
      throw HostFailure(kBadParameterErr, "Destroy: not a live string of this host");
    return kNoErr;
  });
}

ASErr ConvertToEncoding(AIUnicodeStringRef inString, std::int32_t inEncoding, char** outBlock, std::size_t* outLength) {
  return HostCall(kAIUnicodeStringSuite, 38, [&](IllustratorHost& host) {
    *Required(outBlock, "the block") = nullptr;
    *Required(outLength, "the length") = 0;
    const std::u16string* text = host.Objects().FindString(inString);
    if (text == nullptr)
      throw HostFailure(kBadParameterErr, "ConvertToEncoding: not a live string of this host");
    CheckEncoding(inEncoding);
    const std::string bytes = EncodeUTF8(*text);
    // The block comes from the same store that FreeBlock releases.
    auto* block = static_cast<char*>(host.Objects().AllocateBlock(bytes.size() + 1));
    std::copy(bytes.begin(), bytes.end(), block);
    *outBlock = block;
    *outLength = bytes.size();
    return kNoErr;
  });
}

}  // namespace

const AIUnicodeStringSuite& UnicodeStringSuiteTable() {
  static const AIUnicodeStringSuite table = [] {
    AIUnicodeStringSuite suite{};
    suite.Initialize = &Initialize;
    suite.Destroy = &Destroy;
    // The reserved slots 3 to 37 keep ConvertToEncoding at slot 38, the same number its HostCall
    // uses.
    Reserve(suite.Reserved3To37);
    suite.ConvertToEncoding = &ConvertToEncoding;
    return suite;
  }();
  return table;
}

}  // namespace aihost
