// The fixture of the pane's tests: a volume root with the Hostfinder bundle loaded by the driver.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PaneDriver.h"
#include "VolumeTest.h"

namespace hostfinder::testing {

// The bundle as the build lays it out.
const char kBundlePath[] = HOSTFINDER_BUNDLE;

// For each test a fresh volume root (installer::testing::VolumeTest) and a driver with the pane made and its
// title called; English texts.
class PaneTest : public installer::testing::VolumeTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Sets the target volume (none: not chosen) and shows the page, waiting for the query.
  void Enter(std::optional<std::string> inVolume = std::string("/"));
  // The combo box's items.
  std::vector<std::string> Items() const;
  // Picks each item in turn and gives the folder the page then shows for it.
  std::vector<std::string> FoldersOfItems() const;
  // The text of the pane's link on inVolume ("" for the boot volume); none when there is no link.
  std::optional<std::string> LinkText(const std::string& inVolume = std::string()) const;
  // The Finder flags of an item inside the root (0 without Finder information).
  uint16_t FinderFlags(const std::string& inPath) const;
  // The text of inKey in the bundle's English table with "%@" filled in: what the pane must show for it.
  static std::string Text(const std::string& inKey);
  // The alerts so far as "title | message".
  static std::vector<std::string> Alerts();
  // An alert as Alerts gives it, from the keys of its title and message.
  static std::string Alert(const std::string& inTitleKey, const std::string& inMessageKey);
  // The log lines so far.
  static std::vector<std::string> Log();

  std::unique_ptr<installer::PaneDriver> mDriver;
};

}  // namespace hostfinder::testing
