// Tests of the registry file the stand-in writes: read back through the link's registry, entries added to what
// is there, and a file that cannot be read left as it is.
#include "RegistryWriter.h"

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "StandinProcess.h"
#include "TestFiles.h"
#include "core/GArray.h"
#include "core/GFileSystem.h"
#include "core/GPathName.h"
#include "core/GString.h"
#include "pplink/GPPRegistry.h"
#include "testing/HomeFolderTest.h"
#include "testing/TestText.h"

namespace {

using namespace ppstandin_test;

using testsupport::Utf8;

// Gives this process and the stand-ins it starts the same fresh HOME, so both find the registry file in it.
class RegistryWriterTest : public testsupport::HomeFolderTest {
protected:
  void SetUp() override {
    HomeFolderTest::SetUp();
    GFileSystem::ClearSpecialFolders();
    GPathName path;
    GPPRegistry::GetPrefsFilePath(path);
    mFilePath = Utf8(path.GetPOSIXPath());
  }
  void TearDown() override {
    GFileSystem::ClearSpecialFolders();
    HomeFolderTest::TearDown();
  }

  int Run(const std::vector<std::string>& inArguments) {
    const auto [code, error] = RunStandin(inArguments, mRoot);
    mError = error;
    return code;
  }

  std::string mFilePath;
  std::string mError;
};

TEST_F(RegistryWriterTest, EntriesFromTheCommandLineReadBackThroughTheRegistry) {
  ASSERT_EQ(Run({"--registry-only", "--entry", "S1:ActorName=Proof", "--entry", "S1:PDFSettings=High Quality Print",
                 "--entry", "S1:IsPlugin=true", "--entry", "S1:ContextFilePath=/cache/Settings/S1.zip", "--entry",
                 "S1:HTTPServerSettings=port 80", "--entry", "S2:SendricorName=Second"}),
            0)
      << mError;
  // Rewritten in the Unicode encoding, as the link itself writes it.
  EXPECT_EQ(ppstandin_test::ReadFile(mFilePath).substr(0, 2), "\xFF\xFE");

  GPPRegistry registry;
  GArray<GString> names;
  ASSERT_TRUE(registry.GetEntryNames(names));
  ASSERT_EQ(names.mCount, 2);
  GPPRegistryEntry entry;
  ASSERT_TRUE(registry.FindEntry(GString("Proof"), entry));
  EXPECT_EQ(Utf8(entry.PDFSettings), "High Quality Print");
  EXPECT_TRUE(entry.IsPlugin);
  EXPECT_FALSE(entry.IsVirtualPrinter);
  EXPECT_TRUE(entry.IsActive);
  EXPECT_EQ(Utf8(entry.ContextFilePath.GetPOSIXPath()), "/cache/Settings/S1.zip");
  // The entry without "ActorName" is found again by the name the listing gave it.
  const GString other = Utf8(names[0]) == "Proof" ? names[1] : names[0];
  GPPRegistryEntry second;
  ASSERT_TRUE(registry.FindEntry(other, second));
  EXPECT_EQ(Utf8(second.SendricorName), "Second");
}

TEST_F(RegistryWriterTest, ConfigurationFileAddsEntriesAndKeepsTheOthers) {
  ASSERT_EQ(Run({"--registry-only", "--entry", "S1:ActorName=Proof"}), 0) << mError;
  const std::string config = Native("standin.conf");
  std::ofstream(config) << "# the second Sendricor\n[S2]\nActorName = Final Proof\nIsPlugin = true\n";
  ASSERT_EQ(Run({"--registry-only", "--config", config}), 0) << mError;

  GPPRegistry registry;
  GPPRegistryEntry entry;
  EXPECT_TRUE(registry.FindEntry(GString("Proof"), entry));
  ASSERT_TRUE(registry.FindEntry(GString("Final Proof"), entry));
  EXPECT_TRUE(entry.IsPlugin);
}

TEST_F(RegistryWriterTest, FileThatDoesNotReadWholeIsLeftAsItIs) {
  ASSERT_EQ(Run({"--registry-only", "--entry", "S1:ActorName=Proof"}), 0) << mError;
  // A section whose dictionary breaks off: what follows it could not be kept by a rewrite.
  const std::string broken =
      "#BEGINPREFS\r\r\"PrinterProcessorRegistry\"\r#BEGINDICT\r\"S1\"\r\r\"Other\"\r#BEGINDICT\r\"a\" \"b\"\r"
      "#ENDDICT\r\r#ENDPREFS\r";
  std::ofstream(mFilePath, std::ios::binary | std::ios::trunc) << broken;
  EXPECT_EQ(Run({"--registry-only", "--entry", "S2:ActorName=Final"}), 1);
  EXPECT_NE(mError.find("error 40056"), std::string::npos) << mError;
  EXPECT_EQ(ppstandin_test::ReadFile(mFilePath), broken);
}

}  // namespace
