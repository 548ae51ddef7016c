// The Installer pane that finds, offers and links the application's installations.
#include "installerpane/RezediverarAZ2021.h"

#include <algorithm>

#include <sys/stat.h>

#include "Installation.h"
#include "carbon/FileCatalog.h"
#include "cocoa/Alert.h"
#include "cocoa/Bundle.h"
#include "cocoa/FileManager.h"
#include "cocoa/LocalizedStrings.h"
#include "cocoa/OpenPanel.h"
#include "cocoa/StringFunctions.h"
#include "cocoa/SystemLog.h"
#include "installerpane/Hostfinder.h"
#include "posix/FileCalls.h"

namespace {

// The shared value that names the chosen application folder.
const char kChosenFolderKey[] = "PPATH";
// Replaced in every localised text by cCSAppDisplayName.
const char kPlaceholder[] = "%@";

// An object of this module, by which the pane finds its own bundle.
const char kBundleAnchor = 0;

// Whether inPath leads to a folder that is there, itself or through links: the link is made to inPath as it is
// named, and one to an item that is gone, or to no folder, would lead nowhere.
bool LeadsToFolder(const std::string& inPath) {
  struct stat info {};
  // The empty check comes first. stat follows links, so a link to a folder counts as a folder.
  return !inPath.empty() && posix::stat(inPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

RezediverarAZ2021::RezediverarAZ2021(installer::InstallerSection* inSection) : InstallerPane(inSection) {
  uiCSInstallations = contentView().AddSubview(std::make_unique<cocoa::ComboBox>());
  uiCSInstallations->SetEditable(false);
  // The actions capture this, so the controls must not call them after the pane is gone.
  uiCSInstallations->SetAction([this] { installationChanged(); });
  uiBrowseBtn = contentView().AddSubview(std::make_unique<cocoa::Button>());
  uiBrowseBtn->SetAction([this] { browseBtnClick(); });
  mPathOfSelectedApp = contentView().AddSubview(std::make_unique<cocoa::TextFieldCell>());
}

// Drops the pane's notification registrations, including the one setupAndStartQuery makes, whose
// callback captures this.
RezediverarAZ2021::~RezediverarAZ2021() { cocoa::NotificationCenter::DefaultCenter().RemoveObserver(this); }

std::string RezediverarAZ2021::GetLocalizedString(const std::string& inKey) const {
  // The table is looked up in the bundle that holds this module, found through kBundleAnchor's
  // address.
  const std::string text = cocoa::LocalizedStringForKey(cocoa::BundlePathForAddress(&kBundleAnchor), inKey);
  return cocoa::StringByReplacingOccurrences(text, kPlaceholder, cCSAppDisplayName);
}

std::string RezediverarAZ2021::title() {
  uiCSInstallations->SetSelectable(false);
  uiBrowseBtn->SetTitle(GetLocalizedString("Browse"));
  return GetLocalizedString("PaneTitle");
}

void RezediverarAZ2021::didEnterPane(installer::InstallerSectionDirection inDirection) {
  const std::optional<std::string>& target = section()->installerState().targetVolumePath();
  // A target shorter than two characters, such as "/", becomes empty. The paths built from mVolume
  // then come out as "/Applications" instead of "//Applications".
  const std::string volume = target && target->size() >= 2 ? *target : std::string();
  // Entering the pane again, for example after going back, keeps the list and selection. Only an
  // empty list or a different volume starts a new search.
  if (uiCSInstallations->NumberOfItems() > 0 && cocoa::CaseInsensitiveEqual(mVolume, volume))
    return;
  mVolume = volume;
  uiCSInstallations->RemoveAllItems();
  uiCSInstallations->SetStringValue("");
  // mBundles is cleared together with the combo box to keep their indexes matched. mDisplayList is
  // rebuilt in discoveredFiles.
  mBundles.clear();
  mPathOfSelectedApp->SetStringValue("");
  setupAndStartQuery();
}

void RezediverarAZ2021::createQuery() {
  mQuery = std::make_unique<cocoa::MetadataQuery>();
  mQuery->SetPredicate({"kMDItemCFBundleIdentifier == %@", {cCSAppId}});
}

void RezediverarAZ2021::setupAndStartQuery() {
  if (!mQuery)
    createQuery();
  // One registration for the query however often the pane is entered: a second one would deliver the results
  // twice and list every installation twice in the combo box.
  cocoa::NotificationCenter& center = cocoa::NotificationCenter::DefaultCenter();
  // Removing before adding keeps exactly one registration.
  center.RemoveObserver(this, cocoa::NSMetadataQueryDidFinishGatheringNotification, mQuery.get());
  center.AddObserver(
      this, [this](const cocoa::Notification& inNotification) { discoveredFiles(inNotification); },
      cocoa::NSMetadataQueryDidFinishGatheringNotification, mQuery.get());
  mQuery->StartQuery();
}

void RezediverarAZ2021::discoveredFiles(const cocoa::Notification& inNotification) {
  // Stops the result list from changing while it is read below.
  mQuery->DisableUpdates();
  // What the user browsed to while the query gathered is kept after the installations found, so that the combo
  // box and mBundles keep naming the same installation at every index.
  const std::vector<std::string> browsed = mBundles;
  mBundles.clear();
  mDisplayList.clear();
  if (mQuery->ResultCount() == 0) {
    // Used only when the query found nothing. getBundles appends a display name to mDisplayList
    // for each folder it returns, so the two lists stay index for index. It returns nothing on
    // failure.
    mBundles = getBundles(mVolume + "/Applications", mDisplayList, cRecursiveDirDepth);
  } else {
    for (size_t i = 0; i < mQuery->ResultCount(); ++i) {
      // The result's path is the bundle itself. Its parent is kept, so "/Applications/A/B.app"
      // gives "/Applications/A".
      const std::optional<std::string> path = mQuery->ResultAtIndex(i).ValueForAttribute(cocoa::kMDItemPath);
      const std::optional<cocoa::Bundle> bundle = path ? cocoa::Bundle::Create(*path) : std::nullopt;
      // The predicate has already matched the identifier, so only the version and package type are
      // checked here. Results without a path or bundle are dropped.
      if (!bundle || !hostfinder::HasSupportedVersion(*bundle) || !hostfinder::IsApplication(*bundle))
        continue;
      // Named before appending, so the first result is the plain name and the second is "<name>
      // (1)".
      mDisplayList.push_back(getDisplayName(mDisplayList));
      mBundles.push_back(cocoa::StringByDeletingLastPathComponent(*path));
    }
  }
  for (const std::string& folder : browsed) {
    // Compared ignoring case, so a browsed folder that the search also found is listed once.
    if (std::none_of(mBundles.begin(), mBundles.end(),
                     [&](const std::string& inFound) { return cocoa::CaseInsensitiveEqual(inFound, folder); })) {
      mDisplayList.push_back(getDisplayName(mDisplayList));
      mBundles.push_back(folder);
    }
  }
  uiCSInstallations->RemoveAllItems();
  if (!mBundles.empty()) {
    uiCSInstallations->AddItemsWithObjectValues(mDisplayList);
    uiCSInstallations->SelectItemAtIndex(0);
    ShowSelectedFolder();
    // The first installation is stored even if the user never touches the combo box.
    // shouldExitPane replaces it with the selection.
    section()->sharedDictionary()[kChosenFolderKey] = mBundles.front();
  }
  // Stopped after one gathering, so the query runs again only when setupAndStartQuery is next
  // called.
  mQuery->StopQuery();
}

void RezediverarAZ2021::browseBtnClick() {
  cocoa::OpenPanel panel;
  panel.SetCanChooseFiles(true);
  panel.SetCanChooseDirectories(false);
  panel.SetAllowsMultipleSelection(false);
  if (panel.RunModal() != cocoa::NSModalResponseOK)
    return;
  const std::string path = panel.GetFilename();
  const std::optional<cocoa::Bundle> bundle = cocoa::Bundle::Create(path);
  const auto identifier = bundle ? bundle->GetIdentifier() : std::nullopt;
  const auto version = bundle ? bundle->GetValueForInfoDictionaryKey(cocoa::kCFBundleVersionKey) : std::nullopt;
  if (!identifier || !version || !cocoa::CaseInsensitiveEqual(*identifier, cCSAppId) ||
      !hostfinder::HasSupportedVersion(*bundle)) {
    ShowAlert("Error", "ErrorAppNotSelected");
    return;
  }
  const std::string folder = cocoa::StringByDeletingLastPathComponent(path);
  for (const std::string& listed : mBundles) {
    // The same folder, compared ignoring case, is refused with a warning instead of being listed
    // twice.
    if (cocoa::CaseInsensitiveEqual(listed, folder)) {
      ShowAlert("Warning", "ErrorAppAlreadyExists");
      return;
    }
  }
  // Numbered against the combo box's own values, leaving mDisplayList as the search built it.
  uiCSInstallations->AddItemWithObjectValue(getDisplayName(uiCSInstallations->GetObjectValues()));
  // The item just added is the last one, since at least one item now exists.
  uiCSInstallations->SelectItemAtIndex(uiCSInstallations->NumberOfItems() - 1);
  mBundles.push_back(folder);
  ShowSelectedFolder();
}

void RezediverarAZ2021::installationChanged() { ShowSelectedFolder(); }

bool RezediverarAZ2021::shouldExitPane(installer::InstallerSectionDirection inDirection) {
  std::map<std::string, std::string>& shared = section()->sharedDictionary();
  const int selected = uiCSInstallations->IndexOfSelectedItem();
  // With no selection (-1) or an index beyond mBundles, "PPATH" keeps its earlier value.
  if (selected >= 0 && static_cast<size_t>(selected) < mBundles.size())
    shared[kChosenFolderKey] = mBundles[static_cast<size_t>(selected)];
  // Going back is always allowed, after the selection has been stored.
  if (inDirection != installer::InstallerDirectionForward)
    return true;
  // A missing or empty "PPATH" is no choice either: a link to nothing would be made otherwise.
  const auto chosen = shared.find(kChosenFolderKey);
  if (uiCSInstallations->NumberOfItems() == 0 || chosen == shared.end() || chosen->second.empty()) {
    ShowAlert("Error", "ErrorNoAppSelected");
    return false;
  }
  const std::string target = chosen->second;
  // The link may only lead to a folder that is there; the old link stays when it would not.
  if (!LeadsToFolder(target)) {
    cocoa::NSLog("symlink diRozive failed");
    ShowAlert("Error", "ErrorLinkFailed");
    return false;
  }
  // With an empty volume, the link is "/private/tmp/RezediverarAZ2021".
  const std::string link = mVolume + "/private/tmp/" + kClassName;
  // A failure here, as when no link exists yet, is only logged.
  if (posix::unlink(link.c_str()) != 0)
    cocoa::NSLog("unlink diRozive failed");
  // private is hidden from the Finder only when the call for it reports success. The result of the
  // tmp call is not checked; the symlink result decides.
  if (cocoa::CreateDirectoryAtPath(mVolume + "/private", true))
    setVisibilityForFile(mVolume + "/private", true, false);
  cocoa::CreateDirectoryAtPath(mVolume + "/private" + "/tmp", true);
  // The link holds the chosen path as written, not a resolved path.
  if (posix::symlink(target.c_str(), link.c_str()) == 0)
    return true;
  cocoa::NSLog("symlink diRozive failed");
  ShowAlert("Error", "ErrorLinkFailed");
  return false;
}

bool RezediverarAZ2021::setVisibilityForFile(const std::string& inPath, bool inIsDirectory, bool inIsVisible) {
  const carbon::CFURLRef url =
      carbon::CFURLCreateWithFileSystemPath(inPath, carbon::kCFURLPOSIXPathStyle, inIsDirectory);
  if (url == nullptr) {
    cocoa::NSLog("Error creating CFURL for " + inPath + ".");
    return false;
  }
  carbon::FSRef ref;
  if (!carbon::CFURLGetFSRef(url, &ref)) {
    cocoa::NSLog("Error creating FSRef for " + inPath + ".");
    return false;
  }
  carbon::FSCatalogInfo info;
  carbon::OSErr error = carbon::FSGetCatalogInfo(&ref, carbon::kFSCatInfoFinderInfo, &info);
  if (error != carbon::noErr) {
    cocoa::NSLog("Error getting catalog info for " + inPath + ". The error returned was: " + std::to_string(error));
    return false;
  }
  if (inIsVisible)
    info.finderInfo.finderFlags &= static_cast<uint16_t>(~carbon::kIsInvisible);
  else
    info.finderInfo.finderFlags |= carbon::kIsInvisible;
  // Only the Finder information named by kFSCatInfoFinderInfo is written back, as it was read.
  error = carbon::FSSetCatalogInfo(&ref, carbon::kFSCatInfoFinderInfo, &info);
  if (error != carbon::noErr) {
    cocoa::NSLog("Error setting visibility bit for " + inPath + ". The error returned was: " + std::to_string(error));
    return false;
  }
  return true;
}

void RezediverarAZ2021::ShowAlert(const std::string& inTitleKey, const std::string& inMessageKey) const {
  cocoa::RunAlertPanel(GetLocalizedString(inTitleKey), GetLocalizedString(inMessageKey));
}

void RezediverarAZ2021::ShowSelectedFolder() {
  const int selected = uiCSInstallations->IndexOfSelectedItem();
  // Items the combo box holds without a matching mBundles entry show nothing.
  if (selected < 0 || static_cast<size_t>(selected) >= mBundles.size())
    return;
  const std::string& folder = mBundles[static_cast<size_t>(selected)];
  uiCSInstallations->SetToolTip(folder);
  mPathOfSelectedApp->SetStringValue(folder);
}
