// The Installer's side of a pane: loads a pane bundle, makes its pane and plays the page flow with a target
// volume and a shared dictionary.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "cocoa/Button.h"
#include "cocoa/ComboBox.h"
#include "cocoa/TextFieldCell.h"
#include "installer/InstallerPane.h"
#include "installer/InstallerSection.h"

namespace installer {

// One loaded bundle and its pane. The bundle's Info.plist names the library (CFBundleExecutable, in
// Contents/MacOS) and the pane class (NSPrincipalClass); loading it registers the class, and the driver makes
// one pane of it and calls its title as the Installer does when it builds the page. The pane's controls are the
// first combo box, button and text field cell of its content view. The destructor deletes the pane, then
// unloads the library. Main thread only; one driver at a time per bundle.
class PaneDriver {
public:
  explicit PaneDriver(const std::string& inBundlePath);
  ~PaneDriver();
  PaneDriver(const PaneDriver&) = delete;
  PaneDriver& operator=(const PaneDriver&) = delete;

  // Whether the pane is there and has its controls; otherwise GetError says what is missing.
  bool IsLoaded() const { return mPane != nullptr && mInstallations != nullptr; }
  const std::string& GetError() const { return mError; }
  const std::string& GetClassName() const { return mClassName; }
  // The title the pane gave when the page was built.
  const std::string& GetTitle() const { return mTitle; }

  InstallerSection& GetSection() { return mSection; }
  InstallerPane& GetPane() { return *mPane; }
  // The page's controls.
  cocoa::ComboBox& Installations() { return *mInstallations; }
  cocoa::Button& BrowseButton() { return *mBrowse; }
  cocoa::TextFieldCell& PathText() { return *mPathText; }

  // The target volume of the installation (none: not chosen) for the next entries.
  void SetTargetVolume(std::optional<std::string> inPath);
  // Shows the page: didEnterPane, then the main loop until the queries the pane started have gathered; false
  // when they have not within inLimit.
  bool Enter(InstallerSectionDirection inDirection,
             std::chrono::milliseconds inLimit = std::chrono::milliseconds(30000));
  // Shows the page (didEnterPane) without running the main loop: the user acts before the queries have gathered.
  void EnterWithoutWaiting(InstallerSectionDirection inDirection);
  // The user leaves the page: shouldExitPane's answer.
  bool Exit(InstallerSectionDirection inDirection);
  // The user picks an installation in the combo box (its action follows).
  void ChooseInstallation(int inIndex);
  // The user clicks Browse (the open panel takes its scripted answer).
  void ClickBrowse();
  // The shared value of inKey; none when it is not set.
  std::optional<std::string> GetSharedValue(const std::string& inKey);

private:
  InstallerSection mSection;
  void* mLibrary = nullptr;
  std::unique_ptr<InstallerPane> mPane;
  std::string mClassName;
  std::string mTitle;
  std::string mError;
  cocoa::ComboBox* mInstallations = nullptr;
  cocoa::Button* mBrowse = nullptr;
  cocoa::TextFieldCell* mPathText = nullptr;
};

}  // namespace installer
