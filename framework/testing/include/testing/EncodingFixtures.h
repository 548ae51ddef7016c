// Test fixtures that run with the framework's encodings installed: for each test, or once for a suite.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/GASCIIEncoding.h"
#include "core/GMacRomanEncoding.h"
#include "core/GPDFDocEncoding.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"
#include "core/GWinAnsiEncoding.h"
#include "testing/TestEncodings.h"

namespace testsupport {

// Short names of the installed encoding objects for the tests of the fixtures below.
struct InstalledEncodings {
  static GEncoding* ASCII() { return GASCIIEncoding::GetInstance(); }
  static GEncoding* MacRoman() { return GMacRomanEncoding::GetInstance(); }
  static GEncoding* PDFDoc() { return GPDFDocEncoding::GetInstance(); }
  static GEncoding* Unicode() { return GUnicodeEncoding::GetInstance(); }
  static GEncoding* UTF8() { return GUTF8Encoding::GetInstance(); }
  static GEncoding* WinAnsi() { return GWinAnsiEncoding::GetInstance(); }
};

// Base (::testing::Test, ::testing::TestWithParam<Row> or a fixture of its own) with the encodings installed for
// each test and taken out after it.
template <class Base = ::testing::Test, TestEncodings::Platform kPlatform = TestEncodings::kFrameworkOnly>
class EncodingTest : public Base, public InstalledEncodings {
protected:
  void SetUp() override {
    mEncodings = std::make_unique<TestEncodings>(kPlatform);
    Base::SetUp();
  }
  void TearDown() override {
    Base::TearDown();
    mEncodings.reset();
  }

private:
  std::unique_ptr<TestEncodings> mEncodings;
};

// Base with the encodings installed once for the whole suite.
template <class Base = ::testing::Test, TestEncodings::Platform kPlatform = TestEncodings::kFrameworkOnly>
class EncodingSuite : public Base, public InstalledEncodings {
protected:
  static void SetUpTestSuite() {
    Encodings() = std::make_unique<TestEncodings>(kPlatform);
    Base::SetUpTestSuite();
  }
  static void TearDownTestSuite() {
    Base::TearDownTestSuite();
    Encodings().reset();
  }

private:
  static std::unique_ptr<TestEncodings>& Encodings() {
    static std::unique_ptr<TestEncodings> sEncodings;
    return sEncodings;
  }
};

}  // namespace testsupport
