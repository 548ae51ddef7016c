// The name generator of table-driven suites: a row is named by its name field.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// Names each row of INSTANTIATE_TEST_SUITE_P by its field `name` or `mName` (a C string or a std::string), so
// that a failing row names itself: INSTANTIATE_TEST_SUITE_P(Rows, Suite, ::testing::ValuesIn(kRows), RowName()).
struct RowName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& inInfo) const {
    return NameOf(inInfo.param, 0);
  }

private:
  template <class Row>
  static auto NameOf(const Row& inRow, int) -> decltype(std::string(inRow.name)) {
    return std::string(inRow.name);
  }
  template <class Row>
  static auto NameOf(const Row& inRow, long) -> decltype(std::string(inRow.mName)) {
    return std::string(inRow.mName);
  }
};

}  // namespace testsupport
