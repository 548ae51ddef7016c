// Helpers of the preference tests: a byte sink and text builders.
#pragma once

#include <string>

#include <gtest/gtest.h>
#include "core/GBuffer.h"

#include "core/GOutStream.h"
#include "streams/TextStreamTest.h"

namespace prefs_test {

// Collects every byte written to it.
class BufferOutStream : public GOutStream {
public:
  void Write(const GBuffer& inData) override {
    mBytes.append(reinterpret_cast<const char*>(inData.mData), static_cast<size_t>(inData.mLength));
  }
  std::string mBytes;
};

// The text as UTF-16LE bytes (ASCII input only).
inline std::string UTF16LE(const std::string& inText) {
  std::string bytes;
  for (char c : inText) {
    bytes.push_back(c);
    bytes.push_back('\0');
  }
  return bytes;
}

// The encodings and the platform (system encoding, CR newline) started for each suite.
using PrefsTest = PlatformSuite<::testing::Test>;

}  // namespace prefs_test
