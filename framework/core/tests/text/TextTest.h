// The fixtures of the text tests: suites that run with the framework's encodings and the platform's
// normalisation installed.
#pragma once

#include <gtest/gtest.h>

#include "testing/EncodingFixtures.h"
#include "testing/RowName.h"
#include "testing/TestText.h"

using namespace testsupport;

using GTextTest = EncodingSuite<::testing::Test, TestEncodings::kWithPlatform>;
// The same for table-driven suites over rows of type Row.
template <class Row>
using GTextTableTest = EncodingSuite<::testing::TestWithParam<Row>, TestEncodings::kWithPlatform>;

// Fails a test whose expectations need NFC when the platform's normalisation is not in place.
#define ASSERT_NFC_AVAILABLE() ASSERT_TRUE(NfcAvailable()) << "the platform's NFC normalisation is not installed"
