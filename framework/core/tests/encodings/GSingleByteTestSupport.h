// Test support for the single-byte, UTF-8 and platform encodings: the encoding objects the framework start
// makes, installed for one test.
#pragma once

#include "GEncodingTestSupport.h"
#include "core/GMacRomanEncoding.h"
#include "core/GPDFDocEncoding.h"
#include "core/GUTF8Encoding.h"
#include "core/GWinAnsiEncoding.h"

// GEncodingTest with MacRoman, PDFDoc, UTF-8 and WinAnsi installed as well.
class GSingleByteTest : public GEncodingTest {
protected:
  void SetUp() override {
    GEncodingTest::SetUp();
    GMacRomanEncoding::SetInstance(new GMacRomanEncoding());
    GPDFDocEncoding::SetInstance(new GPDFDocEncoding());
    GUTF8Encoding::SetInstance(new GUTF8Encoding());
    GWinAnsiEncoding::SetInstance(new GWinAnsiEncoding());
  }
  void TearDown() override {
    GWinAnsiEncoding::SetInstance(nullptr);
    GUTF8Encoding::SetInstance(nullptr);
    GPDFDocEncoding::SetInstance(nullptr);
    GMacRomanEncoding::SetInstance(nullptr);
    GEncodingTest::TearDown();
  }

  static GEncoding* MacRoman() { return GMacRomanEncoding::GetInstance(); }
  static GEncoding* PDFDoc() { return GPDFDocEncoding::GetInstance(); }
  static GEncoding* UTF8() { return GUTF8Encoding::GetInstance(); }
  static GEncoding* WinAnsi() { return GWinAnsiEncoding::GetInstance(); }
};

// A buffer of the given bytes, for table rows.
inline GBuffer ByteString(const std::string& inBytes) {
  return GBuffer(inBytes.data(), static_cast<i32>(inBytes.size()));
}

// A buffer of host-order UTF-16 units, for table rows.
inline GBuffer UnitString(const std::u16string& inUnits) {
  return GBuffer(inUnits.data(), static_cast<i32>(inUnits.size() * 2));
}
