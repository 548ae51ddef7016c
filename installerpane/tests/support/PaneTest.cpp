// The fixture of the pane's tests.
#include "PaneTest.h"

#include <unistd.h>

#include <climits>

#include "carbon/FileCatalog.h"
#include "cocoa/Alert.h"
#include "cocoa/LocalizedStrings.h"
#include "cocoa/StringFunctions.h"
#include "cocoa/SystemLog.h"

namespace hostfinder::testing {

// The base SetUp runs first, so the volume root exists before the driver loads the bundle. The
// ASSERT ends the test and shows the driver's error when the bundle did not load.
void PaneTest::SetUp() {
  VolumeTest::SetUp();
  mDriver = std::make_unique<installer::PaneDriver>(kBundlePath);
  ASSERT_TRUE(mDriver->IsLoaded()) << mDriver->GetError();
}

// The steps run in the reverse order of SetUp: the driver and its pane are destroyed before the
// volume root is torn down.
void PaneTest::TearDown() {
  mDriver.reset();
  VolumeTest::TearDown();
}

// A std::nullopt leaves the target volume unchosen. Entering forward must gather the query, or the
// test stops here.
void PaneTest::Enter(std::optional<std::string> inVolume) {
  mDriver->SetTargetVolume(std::move(inVolume));
  ASSERT_TRUE(mDriver->Enter(installer::InstallerDirectionForward)) << "the query did not gather";
}

std::vector<std::string> PaneTest::Items() const { return mDriver->Installations().GetObjectValues(); }

// The method is const but still chooses each item through the driver, so the last item stays
// chosen afterwards. For each item it checks that the tooltip equals the path text.
std::vector<std::string> PaneTest::FoldersOfItems() const {
  std::vector<std::string> folders;
  for (int i = 0; i < mDriver->Installations().NumberOfItems(); ++i) {
    mDriver->ChooseInstallation(i);
    EXPECT_EQ(mDriver->Installations().GetToolTip(), mDriver->PathText().GetStringValue());
    folders.push_back(mDriver->PathText().GetStringValue());
  }
  return folders;
}

std::optional<std::string> PaneTest::LinkText(const std::string& inVolume) const {
  char text[PATH_MAX];
  // readlink does not add a terminating NUL, so the string is built from the returned length. A
  // negative length, including when no link exists, gives nullopt.
  const ssize_t length = readlink(Real(inVolume + "/private/tmp/RezediverarAZ2021").c_str(), text, sizeof text);
  if (length < 0)
    return std::nullopt;
  return std::string(text, static_cast<size_t>(length));
}

uint16_t PaneTest::FinderFlags(const std::string& inPath) const {
  carbon::FSRef ref;
  carbon::FSCatalogInfo info;
  const auto url = carbon::CFURLCreateWithFileSystemPath(inPath, carbon::kCFURLPOSIXPathStyle, true);
  // A failed URL, a failed FSRef or a nonzero catalog error all give 0, the same value as an item
  // with no flags set.
  if (!carbon::CFURLGetFSRef(url, &ref) || carbon::FSGetCatalogInfo(&ref, carbon::kFSCatInfoFinderInfo, &info) != 0)
    return 0;
  return info.finderInfo.finderFlags;
}

// Every "%@" is replaced by the fixed product name, so the text matches what the pane shows.
std::string PaneTest::Text(const std::string& inKey) {
  return cocoa::StringByReplacingOccurrences(cocoa::LocalizedStringForKey(kBundlePath, inKey), "%@",
                                             "Illustrator CC 2021");
}

std::vector<std::string> PaneTest::Alerts() {
  std::vector<std::string> alerts;
  for (const cocoa::AlertRecord& alert : cocoa::GetAlerts()) {
    // A wrong button list is recorded as a failure, but the alert is still listed.
    EXPECT_EQ(alert.mButtons, std::vector<std::string>{"OK"}) << "alerts have the default button only";
    alerts.push_back(alert.mTitle + " | " + alert.mMessage);
  }
  return alerts;
}

// Uses the same "title | message" joining as Alerts, so the two results can be compared directly.
std::string PaneTest::Alert(const std::string& inTitleKey, const std::string& inMessageKey) {
  return Text(inTitleKey) + " | " + Text(inMessageKey);
}

std::vector<std::string> PaneTest::Log() { return cocoa::GetLogMessages(); }

}  // namespace hostfinder::testing
