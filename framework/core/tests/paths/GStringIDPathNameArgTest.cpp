// Tests of paths as arguments of string ids.
#include <gtest/gtest.h>

#include "core/GPathName.h"
#include "core/GStringID.h"
#include "core/GStringTables.h"
#include "testing/EncodingFixtures.h"

namespace {

class GStringIDPathNameArg : public testsupport::EncodingTest<> {
protected:
  // The string tables are set up after the encoding fixture and torn down before it, in reverse
  // order.
  void SetUp() override {
    EncodingTest::SetUp();
    GStringTables::Initialize();
  }
  void TearDown() override {
    GStringTables::Terminate();
    EncodingTest::TearDown();
  }
};

TEST_F(GStringIDPathNameArg, FillsItsPlaceholderWithTheGenericText) {
  GPathName path("/Users/me/./Drafts/../report.pdf");
  GStringID id(GString("Cannot open [%1]"));
  // The argument takes the path's normalised text at the time of this call. Renaming the path
  // afterwards does not change it, and a copy of the id keeps its arguments after ClearArgs on the
  // original.
  id.AddPathNameArg(path);
  path.SetName(GString("other.pdf"));
  EXPECT_EQ(1, id.GetArgCount());
  EXPECT_EQ(GString("Cannot open [/Users/me/report.pdf]"), id.ToString()) << "the argument keeps its own copy";
  GStringID copy(id);
  id.ClearArgs();
  EXPECT_EQ(GString("Cannot open [/Users/me/report.pdf]"), copy.ToString());
}

}  // namespace
