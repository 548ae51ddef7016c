// A test fixture whose suites run with the framework's encodings installed.
#pragma once

#include <gtest/gtest.h>


#include "TextEncodings.h"

class GTextTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InstallTextEncodings(); }
  static void TearDownTestSuite() { RemoveTextEncodings(); }
};

// The same for table-driven suites over rows of type Row.
template <class Row>
class GTextTableTest : public ::testing::TestWithParam<Row> {
protected:
  static void SetUpTestSuite() { InstallTextEncodings(); }
  static void TearDownTestSuite() { RemoveTextEncodings(); }
};

// Skips a test whose expectations need NFC when the platform's normalisation is not in place.
#define SKIP_WITHOUT_NFC()                                                  \
  if (!NfcAvailable()) {                                                    \
    GTEST_SKIP() << "the platform's NFC normalisation is not installed";   \
  }

// Names a table row by its name field.
struct RowName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& inInfo) const {
    return inInfo.param.name;
  }
};
