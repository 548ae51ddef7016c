// A test fixture whose fresh folder stands for the volume root "/", with the stand-in's records cleared.
#pragma once

#include <string>

#include "BundleMaker.h"
#include "carbon/FileCatalog.h"
#include "cocoa/Alert.h"
#include "cocoa/LocalizedStrings.h"
#include "cocoa/MetadataQuery.h"
#include "cocoa/OpenPanel.h"
#include "cocoa/SystemLog.h"
#include "posix/VolumeRoot.h"
#include "testing/TemporaryFolderTest.h"

namespace installer::testing {

// For each test: a new folder mRoot that "/" stands for (links the framework's test support), the whole root as
// the metadata index, English as the preferred language, and no alerts, log lines, panel answers, started
// queries or catalog failures from earlier tests. Paths of the helpers are paths inside the root
// ("/Applications/X.app").
class VolumeTest : public testsupport::TemporaryFolderTest {
protected:
  void SetUp() override {
    TemporaryFolderTest::SetUp();
    posix::SetVolumeRoot(mRoot);
    cocoa::MetadataQuery::SetIndexedFolders({"/"});
    cocoa::MetadataQuery::ClearStartedQueries();
    cocoa::SetPreferredLanguages(std::vector<std::string>{"en"});
    cocoa::ClearAlertsForTesting();
    cocoa::ClearLogForTesting();
    cocoa::OpenPanel::ClearForTesting();
    carbon::FailNextCatalogCallForTesting(carbon::CatalogCall::kGet, carbon::noErr);
    carbon::FailNextCatalogCallForTesting(carbon::CatalogCall::kSet, carbon::noErr);
  }
  void TearDown() override {
    posix::SetVolumeRoot(std::string());
    cocoa::SetPreferredLanguages(std::nullopt);
    TemporaryFolderTest::TearDown();
  }

  // The path of this machine of a path inside the root.
  std::string Real(const std::string& inPath) const { return posix::RealPath(inPath); }
  // Writes a bundle at a path inside the root.
  void Bundle(const std::string& inPath, const BundleSpec& inSpec = Application()) const {
    ASSERT_TRUE(MakeBundle(Real(inPath), inSpec)) << inPath;
  }
};

}  // namespace installer::testing
