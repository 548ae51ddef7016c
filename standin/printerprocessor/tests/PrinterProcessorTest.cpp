// Tests of the PrinterProcessor executable that need no mailboxes: how it ends on a bad command line.
#include <gtest/gtest.h>

#include "StandinProcess.h"

namespace {

TEST(PrinterProcessorExecutable, BadCommandLineEndsWithUsageCodeAndNumberedError) {
  const auto [code, error] = ppstandin_test::RunStandin({"--mailboxes", "9", "--log", "x"});
  EXPECT_EQ(code, 2);
  EXPECT_NE(error.find("error 40017"), std::string::npos) << error;
  EXPECT_NE(error.find("--mailboxes"), std::string::npos) << error;
}

}  // namespace
