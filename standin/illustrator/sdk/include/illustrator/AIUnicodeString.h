// The plug-in side's owner of one host Unicode string.
#pragma once

#include <string>
#include <utility>

#include "illustrator/AIError.h"
#include "illustrator/AIUnicodeStringSuite.h"
#include "illustrator/SPBlocksSuite.h"

namespace ai {

// Owns one host Unicode string and destroys it (AIUnicodeStringSuite::Destroy) when it goes. The suite must stay
// acquired for the owner's lifetime. Failures of the host throw ai::Error with its code. Movable, not copyable.
class UnicodeString {
public:
  // A new host string from UTF-8 text (operation 1, encoding 1).
  UnicodeString(const AIUnicodeStringSuite& inSuite, const char* inUTF8, std::size_t inLength) : mSuite(&inSuite) {
    Check(mSuite->Initialize(inUTF8, inLength, kAIUTF8CharacterEncoding, &mString));
  }
  UnicodeString(const AIUnicodeStringSuite& inSuite, const std::string& inUTF8)
      : UnicodeString(inSuite, inUTF8.data(), inUTF8.size()) {}

  // Takes over a string that the host made for the caller (for example AIFilePathSuite::GetFullPath's).
  static UnicodeString Adopt(const AIUnicodeStringSuite& inSuite, AIUnicodeStringRef inString) {
    return UnicodeString(inSuite, inString);
  }

  UnicodeString(UnicodeString&& ioOther) noexcept
      : mSuite(ioOther.mSuite), mString(std::exchange(ioOther.mString, nullptr)) {}
  UnicodeString& operator=(UnicodeString&& ioOther) noexcept {
    std::swap(mSuite, ioOther.mSuite);
    std::swap(mString, ioOther.mString);
    return *this;
  }
  UnicodeString(const UnicodeString&) = delete;
  UnicodeString& operator=(const UnicodeString&) = delete;

  ~UnicodeString() {
    if (mString != nullptr)
      mSuite->Destroy(mString);
  }

  AIUnicodeStringRef Get() const { return mString; }

  // The text as UTF-8 (operation 38, encoding 1); the host's block is freed through inBlocks before returning.
  std::string ToUTF8(const SPBlocksSuite& inBlocks) const {
    char* block = nullptr;
    std::size_t length = 0;
    Check(mSuite->ConvertToEncoding(mString, kAIUTF8CharacterEncoding, &block, &length));
    struct BlockOwner {
      const SPBlocksSuite& mBlocks;
      char* mBlock;
      ~BlockOwner() { mBlocks.FreeBlock(mBlock); }
    } owner{inBlocks, block};
    return std::string(block, length);
  }

private:
  UnicodeString(const AIUnicodeStringSuite& inSuite, AIUnicodeStringRef inString)
      : mSuite(&inSuite), mString(inString) {}

  const AIUnicodeStringSuite* mSuite;
  AIUnicodeStringRef mString = nullptr;
};

}  // namespace ai
