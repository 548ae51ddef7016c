// Test support for the encodings: the framework's encoding objects made and released as the framework
// start and stop do, and small builders of byte and UTF-16 buffers.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/GASCIIEncoding.h"
#include "core/GBuffer.h"
#include "core/GUnicodeEncoding.h"

// Builds the glyph tables and installs the encoding objects for one test; releases them afterwards.
class GEncodingTest : public ::testing::Test {
protected:
  void SetUp() override {
    GUnicodeEncoding::InitGlyphTables();
    GASCIIEncoding::SetInstance(new GASCIIEncoding());
    GUnicodeEncoding::SetInstance(new GUnicodeEncoding());
  }
  void TearDown() override {
    GUnicodeEncoding::SetInstance(nullptr);
    GUnicodeEncoding::FreeGlyphTables();
    GASCIIEncoding::SetInstance(nullptr);
  }

  static GEncoding* ASCII() { return GASCIIEncoding::GetInstance(); }
  static GEncoding* Unicode() { return GUnicodeEncoding::GetInstance(); }
};

inline GBuffer Bytes(std::initializer_list<int> inBytes) {
  GBuffer buffer;
  for (int byte : inBytes)
    buffer.AppendByte(static_cast<u8>(byte));
  return buffer;
}

inline GBuffer Units(std::initializer_list<int> inUnits) {
  GBuffer buffer;
  for (int unit : inUnits)
    buffer.AppendUnit(static_cast<u16>(unit));
  return buffer;
}

inline std::string Text(const GBuffer& inBuffer) {
  return inBuffer.mLength > 0 ? std::string(reinterpret_cast<const char*>(inBuffer.mData), inBuffer.mLength)
                              : std::string();
}

// A readable form of a buffer for failure messages: its bytes in hexadecimal.
inline std::string Hex(const GBuffer& inBuffer) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (i32 i = 0; i < inBuffer.mLength; ++i) {
    if (i > 0)
      text += ' ';
    text += kDigits[inBuffer.mData[i] >> 4];
    text += kDigits[inBuffer.mData[i] & 15];
  }
  return text;
}
