// Tests of loading plug-in bundles into the host's process.
#include "aihost/PluginBundle.h"

#include <gtest/gtest.h>

#include "aihost/HostFailure.h"
#include "support/TestFolder.h"

namespace aihost {
namespace {

TEST(PluginBundle, LoadsTheBundlesLibraryAndFindsPluginMain) {
  const PluginBundle bundle(TINY_PLUGIN_BUNDLE);
  EXPECT_EQ(bundle.Name(), "TinyPlugin");
  EXPECT_EQ(bundle.LibraryPath(), std::string(TINY_PLUGIN_BUNDLE) + "/Contents/MacOS/TinyPlugin.so");
  ASSERT_NE(bundle.Entry(), nullptr);
  // A message without the host's check word is refused by the plug-in itself.
  SPMessageData message{0, nullptr, nullptr, nullptr};
  EXPECT_EQ(bundle.Entry()("SP Interface", "Reload", &message), kBadParameterErr);
}

TEST(PluginBundle, RefusesBundlesWithoutALoadableEntry) {
  const testing::TestFolder folder;
  folder.Write("Fake.aip/Contents/MacOS/Fake.so", "not a library");
  for (const std::string& path :
       {std::string(NO_ENTRY_PLUGIN_BUNDLE), folder.File("Fake.aip"), folder.File("Missing.aip")}) {
    try {
      PluginBundle bundle(path);
      FAIL() << "loaded " << path;
    } catch (const HostFailure& failure) {
      EXPECT_EQ(failure.Code(), kCantAcquireErr) << path;
      EXPECT_NE(std::string(failure.what()).find(path), std::string::npos) << failure.what();
    }
  }
}

}  // namespace
}  // namespace aihost
