// Loading a pane bundle and playing its page.
#include "PaneDriver.h"

#include <dlfcn.h>

#include "cocoa/LocalizedStrings.h"
#include "cocoa/RunLoop.h"
#include "installer/PaneClass.h"

namespace installer {

// Each failure sets mError and returns early, which leaves IsLoaded false. The failures are
// missing Info.plist keys, a library that will not load, no pane, or missing controls.
PaneDriver::PaneDriver(const std::string& inBundlePath) {
  const std::string executable = cocoa::BundleInfoString(inBundlePath, "CFBundleExecutable");
  mClassName = cocoa::BundleInfoString(inBundlePath, "NSPrincipalClass");
  if (executable.empty() || mClassName.empty()) {
    mError = inBundlePath + ": no CFBundleExecutable or NSPrincipalClass in Contents/Info.plist";
    return;
  }
  const std::string library = inBundlePath + "/Contents/MacOS/" + executable;
  // RTLD_NOW resolves every symbol at load, so a missing one fails here with dlerror's text.
  // RTLD_LOCAL keeps the library's symbols out of later lookups.
  mLibrary = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (mLibrary == nullptr) {
    mError = library + ": " + dlerror();
    return;
  }
  // The pane is made only after dlopen, since loading registers the class. The error then says
  // whether registration happened at all.
  mPane.reset(CreatePane(mClassName, &mSection));
  if (mPane == nullptr) {
    mError = inBundlePath + ": the pane class " + mClassName +
             (IsPaneClassRegistered(mClassName) ? " made no pane" : " is not registered");
    return;
  }
  mInstallations = mPane->contentView().FindSubview<cocoa::ComboBox>();
  mBrowse = mPane->contentView().FindSubview<cocoa::Button>();
  mPathText = mPane->contentView().FindSubview<cocoa::TextFieldCell>();
  if (mInstallations == nullptr || mBrowse == nullptr || mPathText == nullptr) {
    mError = mClassName + ": the page has no combo box, button and text field cell";
    // Clearing the combo box makes IsLoaded false even though mPane exists, because the page
    // cannot be driven without all three controls.
    mInstallations = nullptr;
    return;
  }
  mTitle = mPane->title();
}

PaneDriver::~PaneDriver() {
  // The pane is deleted before dlclose, because its code lives in the library being unloaded.
  mPane.reset();
  if (mLibrary != nullptr)
    dlclose(mLibrary);
}

void PaneDriver::SetTargetVolume(std::optional<std::string> inPath) {
  mSection.installerState().SetTargetVolumePath(std::move(inPath));
}

bool PaneDriver::Enter(InstallerSectionDirection inDirection, std::chrono::milliseconds inLimit) {
  mPane->didEnterPane(inDirection);
  return cocoa::RunMainLoopUntilQueriesGathered(inLimit);
}

void PaneDriver::EnterWithoutWaiting(InstallerSectionDirection inDirection) { mPane->didEnterPane(inDirection); }

bool PaneDriver::Exit(InstallerSectionDirection inDirection) { return mPane->shouldExitPane(inDirection); }

void PaneDriver::ChooseInstallation(int inIndex) { mInstallations->ChooseItemAtIndex(inIndex); }

void PaneDriver::ClickBrowse() { mBrowse->PerformClick(); }

std::optional<std::string> PaneDriver::GetSharedValue(const std::string& inKey) {
  // An absent key gives none, while a key set to an empty string gives an empty value, so the
  // transcript tells the two apart.
  const auto found = mSection.sharedDictionary().find(inKey);
  if (found == mSection.sharedDictionary().end())
    return std::nullopt;
  return found->second;
}

}  // namespace installer
