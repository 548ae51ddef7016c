// Test support for the text reader and writer and the text decoding: the framework's encodings and the
// platform started for a suite, an output stream into memory, and small builders.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "StreamTestSupport.h"
#include "core/GBuffer.h"
#include "core/GEncoding.h"
#include "core/GOutStream.h"
#include "core/GPlatform.h"
#include "testing/EncodingFixtures.h"
#include "testing/RowName.h"

// Base with the encodings and the platform (system encoding, newline) started once for the suite.
template <class Base>
class PlatformSuite : public EncodingSuite<Base, TestEncodings::kWithPlatform> {
protected:
  static void SetUpTestSuite() {
    EncodingSuite<Base, TestEncodings::kWithPlatform>::SetUpTestSuite();
    GPlatform::Init();
  }
  static void TearDownTestSuite() {
    GPlatform::Terminate();
    EncodingSuite<Base, TestEncodings::kWithPlatform>::TearDownTestSuite();
  }
};

using GTextStreamTest = PlatformSuite<::testing::Test>;
template <class Row>
using GTextStreamTable = PlatformSuite<::testing::TestWithParam<Row>>;

// Collects what is written; counts flushes and its own deletion.
class MemoryOutStream : public GOutStream {
public:
  explicit MemoryOutStream(int* outDeletions = nullptr) : mDeletions(outDeletions) {}
  ~MemoryOutStream() override {
    if (mDeletions != nullptr)
      ++*mDeletions;
  }
  void Write(const GBuffer& inData) override { mBytes += inData; }
  void Flush() override { ++mFlushes; }

  GBuffer mBytes;
  int mFlushes = 0;

private:
  int* mDeletions;
};

// The bytes of a literal, NULs included.
template <size_t N>
std::string Raw(const char (&inLiteral)[N]) {
  return std::string(inLiteral, N - 1);
}

// Host-order (little-endian) UTF-16 bytes of inUnits, and their big-endian twin.
inline std::string LittleUTF16(const std::u16string& inUnits) {
  std::string bytes;
  for (char16_t unit : inUnits) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

inline std::string BigUTF16(const std::u16string& inUnits) {
  std::string bytes;
  for (char16_t unit : inUnits) {
    bytes += static_cast<char>(unit >> 8);
    bytes += static_cast<char>(unit & 0xFF);
  }
  return bytes;
}

// The name of an encoding as text; "(none)" for null.
inline std::string EncodingName(GEncoding* inEncoding) {
  return inEncoding != nullptr ? BufferBytes(inEncoding->GetName()) : std::string("(none)");
}
