// The Installer pane that finds the installations of the application, lets the user choose one and leaves the
// chosen folder for the rest of the installation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cocoa/Button.h"
#include "cocoa/ComboBox.h"
#include "cocoa/MetadataQuery.h"
#include "cocoa/NotificationCenter.h"
#include "cocoa/TextFieldCell.h"
#include "installer/InstallerPane.h"

// The page shows the found installations in a combo box, a Browse button and the folder of the selected one.
// The installations are searched with a metadata query on the application's bundle identifier (no search scope)
// and, when it finds none, by a scan of the target volume's "/Applications". The chosen folder goes to the
// shared value "PPATH"; leaving the page forward links "<volume>/private/tmp/RezediverarAZ2021" to it.
//
// Invariant: index i of the combo box and of mBundles name the same installation; mDisplayList holds the names
// the search found, index for index with the first entries of mBundles (Browse adds to the combo box and
// mBundles only). The pane owns its query and is its observer while it lives. Main thread only.
class RezediverarAZ2021 : public installer::InstallerPane {
public:
  static constexpr const char kClassName[] = "RezediverarAZ2021";

  // Builds the page: the combo box (not editable), the Browse button and the path text, with their actions.
  explicit RezediverarAZ2021(installer::InstallerSection* inSection);
  ~RezediverarAZ2021() override;

  // Makes the combo box's text unselectable, titles the Browse button and returns the page's title.
  std::string title() override;
  // Keeps the list when it is not empty and the target volume is the same (ignoring case); otherwise clears the
  // page and searches the new volume.
  void didEnterPane(installer::InstallerSectionDirection inDirection) override;
  // Stores the selected folder as "PPATH"; going forward also makes the link to it as it is named (a folder
  // reached through links as well). Refuses (with an alert) to go forward while nothing is chosen, the chosen
  // folder is no longer there or the link cannot be made.
  bool shouldExitPane(installer::InstallerSectionDirection inDirection) override;

  // The localised text of inKey from the bundle's default table, with every "%@" replaced by the application's
  // display name; the key itself when the table has no such text.
  std::string GetLocalizedString(const std::string& inKey) const;

  // The query on the application's bundle identifier, without a search scope.
  void createQuery();
  // Makes the query when there is none, observes its end of gathering (once) and starts it.
  void setupAndStartQuery();
  // The query has gathered: lists the qualifying results, or the scan of the volume's "/Applications" when it
  // found nothing, and selects the first one.
  void discoveredFiles(const cocoa::Notification& inNotification);
  // The Browse button: an open panel for one application; adds it to the list and selects it, or tells why not.
  void browseBtnClick();
  // The combo box's action: shows the selected folder.
  void installationChanged();
  // Sets (inIsVisible false) or clears the Finder's invisible flag of inPath; false, with a line in the system
  // log, when a step fails.
  bool setVisibilityForFile(const std::string& inPath, bool inIsDirectory, bool inIsVisible);

private:
  // An alert with the localised title and message and the default button only.
  void ShowAlert(const std::string& inTitleKey, const std::string& inMessageKey) const;
  // The selected folder as the combo box's tool tip and the path text; nothing without a selection.
  void ShowSelectedFolder();

  cocoa::ComboBox* uiCSInstallations;
  cocoa::Button* uiBrowseBtn;
  cocoa::TextFieldCell* mPathOfSelectedApp;
  std::vector<std::string> mBundles;
  std::string mVolume;
  std::unique_ptr<cocoa::MetadataQuery> mQuery;
  std::vector<std::string> mDisplayList;
};
