// Tests of paths as arguments of string ids.
#include <gtest/gtest.h>

#include "core/GASCIIEncoding.h"
#include "core/GPathName.h"
#include "core/GStringID.h"
#include "core/GStringTables.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"

namespace {

class GStringIDPathNameArg : public testing::Test {
protected:
  void SetUp() override {
    if (GASCIIEncoding::GetInstance() == nullptr)
      GASCIIEncoding::SetInstance(new GASCIIEncoding);
    if (GUnicodeEncoding::GetInstance() == nullptr)
      GUnicodeEncoding::SetInstance(new GUnicodeEncoding);
    if (GUTF8Encoding::GetInstance() == nullptr)
      GUTF8Encoding::SetInstance(new GUTF8Encoding);
    GStringTables::Initialize();
  }
  void TearDown() override { GStringTables::Terminate(); }
};

TEST_F(GStringIDPathNameArg, FillsItsPlaceholderWithTheGenericText) {
  GPathName path("/Users/me/./Drafts/../report.pdf");
  GStringID id(GString("Cannot open [%1]"));
  id.AddPathNameArg(path);
  path.SetName(GString("other.pdf"));
  EXPECT_EQ(1, id.GetArgCount());
  EXPECT_EQ(GString("Cannot open [/Users/me/report.pdf]"), id.ToString()) << "the argument keeps its own copy";
  GStringID copy(id);
  id.ClearArgs();
  EXPECT_EQ(GString("Cannot open [/Users/me/report.pdf]"), copy.ToString());
}

}  // namespace
