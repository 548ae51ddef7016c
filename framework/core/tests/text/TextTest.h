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

// Fails a test whose expectations need NFC when the platform's normalisation is not in place (the test program
// installs the platform's encodings with the framework's).
#define ASSERT_NFC_AVAILABLE() ASSERT_TRUE(NfcAvailable()) << "the platform's NFC normalisation is not installed"

// Names a table row by its name field.
struct RowName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& inInfo) const {
    return inInfo.param.name;
  }
};
