// Tests of reading a bundle's Info.plist.
#include "standin/Bundle.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(Bundle, ReadsTextValuesOfInfoPlist) {
  char pattern[] = "/tmp/standin-bundle-XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(pattern));
  const std::string bundle = std::string(pattern) + "/Host.app";
  std::filesystem::create_directories(bundle + "/Contents");
  std::ofstream(bundle + "/Contents/Info.plist") << "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>\n"
                                                    "  <key>CFBundleShortVersionString</key>\n"
                                                    "  <string>25.2 &amp; more</string>\n"
                                                    "  <key>LSRequiresNativeExecution</key><true/>\n"
                                                    "</dict></plist>\n";
  std::string value;
  EXPECT_TRUE(standin::BundleInfoString(bundle, "CFBundleShortVersionString", value));
  EXPECT_EQ("25.2 & more", value);
  EXPECT_FALSE(standin::BundleInfoString(bundle, "LSRequiresNativeExecution", value)) << "not a text";
  EXPECT_FALSE(standin::BundleInfoString(bundle, "CFBundleIdentifier", value));
  EXPECT_FALSE(standin::BundleInfoString(std::string(pattern) + "/Missing.app", "CFBundleShortVersionString", value));
  std::filesystem::remove_all(pattern);
}

}  // namespace
