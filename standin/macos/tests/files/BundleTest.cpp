// Tests of reading a bundle's Info.plist.
#include "standin/Bundle.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "testing/TemporaryFolder.h"

namespace {

// Builds a minimal bundle folder whose Info.plist holds one string entry containing an escaped
// ampersand and one boolean entry, then checks each lookup outcome.
TEST(Bundle, ReadsTextValuesOfInfoPlist) {
  const testsupport::TemporaryFolder folder("standin-bundle");
  ASSERT_FALSE(folder.GetPath().empty());
  const std::string bundle = folder.File("Host.app");
  std::filesystem::create_directories(bundle + "/Contents");
  // The temporary ofstream writes and closes the file at the end of this statement, so the plist
  // is complete before the reads below.
  std::ofstream(bundle + "/Contents/Info.plist") << "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>\n"
                                                    "  <key>CFBundleShortVersionString</key>\n"
                                                    "  <string>25.2 &amp; more</string>\n"
                                                    "  <key>LSRequiresNativeExecution</key><true/>\n"
                                                    "</dict></plist>\n";
  std::string value;
  EXPECT_TRUE(standin::BundleInfoString(bundle, "CFBundleShortVersionString", value));
  // The expected value shows the &amp; entity decoded to a plain ampersand.
  EXPECT_EQ("25.2 & more", value);
  // A key whose value is a boolean element, not a string, is reported as a failed lookup, just
  // like the absent key that follows.
  EXPECT_FALSE(standin::BundleInfoString(bundle, "LSRequiresNativeExecution", value)) << "not a text";
  EXPECT_FALSE(standin::BundleInfoString(bundle, "CFBundleIdentifier", value));
  // A bundle path with no Info.plist at all makes the lookup fail.
  EXPECT_FALSE(standin::BundleInfoString(folder.File("Missing.app"), "CFBundleShortVersionString", value));
}

}  // namespace
