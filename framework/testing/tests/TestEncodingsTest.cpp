// Tests of the encodings installed for tests: what a scope installs, what it leaves, and how scopes meet a
// framework start.
#include "testing/TestEncodings.h"

#include <gtest/gtest.h>

#include "core/GASCIIEncoding.h"
#include "core/GFramework.h"
#include "core/GPlatformEncodingFactory.h"
#include "core/GString.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"
#include "core/GWinAnsiEncoding.h"
#include "testing/TestText.h"

namespace {

using testsupport::TestEncodings;

bool NoneInstalled() {
  return GASCIIEncoding::GetInstance() == nullptr && GUnicodeEncoding::GetInstance() == nullptr &&
         GUTF8Encoding::GetInstance() == nullptr && GWinAnsiEncoding::GetInstance() == nullptr &&
         GPlatformEncodingFactory::GetInstance() == nullptr && TestEncodings::MacExpert() == nullptr;
}

TEST(TestEncodings, InstallsTheMissingAndTakesOutWhatItInstalled) {
  ASSERT_TRUE(NoneInstalled());
  {
    const TestEncodings encodings(TestEncodings::kWithPlatform);
    EXPECT_NE(GASCIIEncoding::GetInstance(), nullptr);
    EXPECT_NE(GWinAnsiEncoding::GetInstance(), nullptr);
    EXPECT_NE(TestEncodings::MacExpert(), nullptr);
    EXPECT_NE(TestEncodings::Standard(), nullptr);
    EXPECT_TRUE(testsupport::NfcAvailable()) << "the platform's factory brings NFC";
    EXPECT_EQ(testsupport::Utf8(testsupport::UnicodeText(u"\u00E9")), "\xC3\xA9");
  }
  EXPECT_TRUE(NoneInstalled());
}

TEST(TestEncodings, AnInnerScopeOverACompleteSetInstallsNothing) {
  const TestEncodings outer;
  GEncoding* ascii = GASCIIEncoding::GetInstance();
  {
    const TestEncodings inner;
    EXPECT_EQ(GASCIIEncoding::GetInstance(), ascii);
  }
  EXPECT_EQ(GASCIIEncoding::GetInstance(), ascii) << "the inner scope took out the outer one's object";
  EXPECT_NE(GUnicodeEncoding::GetInstance(), nullptr);
}

// A framework start inside a scope replaces the scope's objects; its stop releases them. The scope's end then
// neither takes out the framework's objects nor releases anything twice (the sanitizer build would see it).
TEST(TestEncodings, AFrameworkStartAndStopInsideAScopeLeaveNothingBehind) {
  {
    const TestEncodings encodings;
    GFramework::Init();
    GFramework::Terminate();
  }
  EXPECT_TRUE(NoneInstalled());
}

TEST(TestEncodings, AScopeInsideARunningFrameworkLeavesTheFrameworksObjects) {
  GFramework::Init();
  GEncoding* ascii = GASCIIEncoding::GetInstance();
  { const TestEncodings encodings(TestEncodings::kWithPlatform); }
  EXPECT_EQ(GASCIIEncoding::GetInstance(), ascii);
  EXPECT_NE(GUnicodeEncoding::GetInstance(), nullptr);
  EXPECT_NE(GPlatformEncodingFactory::GetInstance(), nullptr);
  GFramework::Terminate();
  EXPECT_TRUE(NoneInstalled());
}

}  // namespace
