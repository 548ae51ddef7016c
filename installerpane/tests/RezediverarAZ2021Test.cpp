// Tests of the pane through the Installer's driver: the page, the search, browsing, the exits and the link.
#include "installerpane/RezediverarAZ2021.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>

#include "carbon/FileCatalog.h"
#include "cocoa/MetadataQuery.h"
#include "cocoa/NotificationCenter.h"
#include "cocoa/OpenPanel.h"
#include "cocoa/RunLoop.h"
#include "support/PaneTest.h"
#include "testing/RowName.h"

namespace {

using hostfinder::testing::PaneTest;
using installer::InstallerDirectionBackward;
using installer::InstallerDirectionForward;
using installer::InstallerDirectionUndefined;
using installer::testing::Application;
using installer::testing::BundleSpec;

// Installations are listed and linked by the folder holding the .app, so each application path
// comes paired with its folder.
const char kFolder2021[] = "/Applications/Adobe Illustrator 2021";
const char kApp2021[] = "/Applications/Adobe Illustrator 2021/Adobe Illustrator.app";
const char kDataFolder[] = "/Volumes/Data/Applications/Adobe Illustrator 2021";
const char kDataApp[] = "/Volumes/Data/Applications/Adobe Illustrator 2021/Adobe Illustrator.app";
const char kUserFolder[] = "/Users/ann/Apps";
const char kUserApp[] = "/Users/ann/Apps/Adobe Illustrator.app";

// Returns the default application spec with one change; the row tables pass capture-less lambdas,
// which convert to this function pointer.
BundleSpec Changed(void (*inChange)(BundleSpec&)) {
  BundleSpec spec = Application();
  inChange(spec);
  return spec;
}

using PaneFlow = PaneTest;

// The page's texts come from the English table through Text, and the title is also checked spelled
// out with the display name filled in.
TEST_F(PaneFlow, TheTitleAndTheControls) {
  EXPECT_EQ(mDriver->GetClassName(), "RezediverarAZ2021");
  EXPECT_EQ(mDriver->GetTitle(), Text("PaneTitle"));
  EXPECT_EQ(mDriver->GetTitle(), "Choose Illustrator CC 2021");
  EXPECT_EQ(mDriver->BrowseButton().GetTitle(), Text("Browse"));
  EXPECT_FALSE(mDriver->Installations().IsEditable());
  EXPECT_FALSE(mDriver->Installations().IsSelectable());
}

// Two entries, the second on /Volumes/Data, start two queries; each asks only for the bundle
// identifier with == and sets no search scope.
TEST_F(PaneFlow, TheQueryAsksForTheIdentifierWithoutAScopeAndIsObservedOnce) {
  Enter();
  Enter(std::string("/Volumes/Data"));
  const std::vector<cocoa::QueryRecord> queries = cocoa::MetadataQuery::GetStartedQueries();
  ASSERT_EQ(queries.size(), 2u);
  for (const cocoa::QueryRecord& query : queries) {
    EXPECT_EQ(query.mPredicate.mFormat, "kMDItemCFBundleIdentifier == %@");
    EXPECT_EQ(query.mPredicate.mArguments, std::vector<std::string>{"com.adobe.illustrator"});
    EXPECT_TRUE(query.mSearchScopes.empty());
  }
}

// The first listed item is selected on entry and published as PPATH at once; choosing another item
// changes only the path text until the page is left.
TEST_F(PaneFlow, TwoAndThreeInstallationsAreNumberedAndThePPATHIsTheFirst) {
  Bundle(kApp2021);
  Bundle(kDataApp);
  Enter();
  EXPECT_EQ(Items(), (std::vector<std::string>{"Illustrator CC 2021", "Illustrator CC 2021 (1)"}));
  EXPECT_EQ(mDriver->Installations().IndexOfSelectedItem(), 0);
  EXPECT_EQ(mDriver->PathText().GetStringValue(), kFolder2021);
  EXPECT_EQ(mDriver->Installations().GetToolTip(), kFolder2021);
  EXPECT_EQ(mDriver->GetSharedValue("PPATH"), kFolder2021);
  mDriver->ChooseInstallation(1);
  EXPECT_EQ(mDriver->PathText().GetStringValue(), kDataFolder);
  EXPECT_EQ(mDriver->GetSharedValue("PPATH"), kFolder2021) << "PPATH changes when the page is left";

  // A new volume starts a new search, which now also finds the application in the user folder; the
  // expected order puts it between the two earlier folders.
  Bundle(kUserApp);
  Enter(std::string("/Volumes/Other"));
  EXPECT_EQ(Items(),
            (std::vector<std::string>{"Illustrator CC 2021", "Illustrator CC 2021 (1)", "Illustrator CC 2021 (2)"}));
  EXPECT_EQ(FoldersOfItems(), (std::vector<std::string>{kFolder2021, kUserFolder, kDataFolder}));
}

// The query's results decide: only when it finds nothing does the scan of the volume's "/Applications" run.
struct QueryRow {
  const char* name;
  std::vector<std::pair<std::string, BundleSpec>> bundles;
  // The folders expected in the list, in order; the first becomes PPATH.
  std::vector<std::string> folders;
};

// An identifier in other case is not found outside /Applications, yet is found inside it by the
// scan. Once the query returns anything, even results that are all refused, no scan runs, so
// ResultsThatDoNotQualifyStopTheScan lists nothing. Without a package type, the type is taken from
// the PkgInfo text.
const QueryRow kQueryRows[] = {
    {"BinaryInfoFoundByTheQuery", {{kUserApp, Changed([](BundleSpec& s) { s.mBinary = true; })}}, {kUserFolder}},
    {"OtherCaseOutsideApplicationsIsNotFound",
     {{kUserApp, Changed([](BundleSpec& s) { s.mIdentifier = "Com.Adobe.Illustrator"; })}},
     {}},
    {"OtherCaseInApplicationsIsFoundByTheScan",
     {{kApp2021, Changed([](BundleSpec& s) { s.mIdentifier = "Com.Adobe.Illustrator"; })}},
     {kFolder2021}},
    {"Version24", {{kUserApp, Changed([](BundleSpec& s) { s.mVersion = "24.0"; })}}, {}},
    {"NotAnApplication", {{kUserApp, Changed([](BundleSpec& s) { s.mPackageType = "BNDL"; })}}, {}},
    {"TypeFromPkgInfo",
     {{kUserApp, Changed([](BundleSpec& s) {
         s.mPackageType.reset();
         s.mPkgInfo = "APPLART5";
       })}},
     {kUserFolder}},
    {"ResultsThatDoNotQualifyStopTheScan",
     {{kUserApp, Changed([](BundleSpec& s) { s.mVersion = "24.0"; })},
      {kApp2021, Changed([](BundleSpec& s) { s.mIdentifier = "Com.Adobe.Illustrator"; })}},
     {}},
    {"OnlyTheQualifyingResults",
     {{kUserApp, Changed([](BundleSpec& s) { s.mVersion = "24.0"; })}, {kDataApp, Application()}},
     {kDataFolder}},
    {"NothingAnywhere", {}, {}},
};

class QueryRows : public PaneTest, public ::testing::WithParamInterface<QueryRow> {};

TEST_P(QueryRows, ListsTheQualifyingInstallations) {
  for (const auto& [path, spec] : GetParam().bundles)
    Bundle(path, spec);
  Enter();
  EXPECT_EQ(FoldersOfItems(), GetParam().folders);
  // PPATH is absent, not empty, when nothing is listed.
  EXPECT_EQ(mDriver->GetSharedValue("PPATH"),
            GetParam().folders.empty() ? std::nullopt : std::optional<std::string>(GetParam().folders.front()));
  if (GetParam().folders.empty()) {
    EXPECT_EQ(mDriver->PathText().GetStringValue(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Results, QueryRows, ::testing::ValuesIn(kQueryRows), testsupport::RowName());

// The target volume decides where the scan looks and where the link goes.
struct VolumeRow {
  const char* name;
  // The target volume given to Enter; none means no volume was chosen.
  std::optional<std::string> target;
  const char* volume;  // the pane's volume path
};

// The boot volume and no volume at all both work on the root, so their paths get no prefix.
const VolumeRow kVolumeRows[] = {
    {"BootVolume", std::string("/"), ""},
    {"NoVolumeChosen", std::nullopt, ""},
    {"DataVolume", std::string("/Volumes/Data"), "/Volumes/Data"},
};

class VolumeRows : public PaneTest, public ::testing::WithParamInterface<VolumeRow> {};

TEST_P(VolumeRows, ScansTheVolumesApplicationsAndLinksOnIt) {
  const std::string volume = GetParam().volume;
  // The index holds nothing, so the scan finds the installation of this volume and not the other one.
  cocoa::MetadataQuery::SetIndexedFolders({"/Index"});
  MakeFolder("Index");
  Bundle(volume + kApp2021);
  // The same installation on the other volume: /Volumes/Data when the target is the root, the
  // root's /Applications otherwise.
  Bundle(std::string(volume.empty() ? "/Volumes/Data" : "") + kApp2021);
  Enter(GetParam().target);
  const std::string folder = volume + kFolder2021;
  EXPECT_EQ(FoldersOfItems(), std::vector<std::string>{folder});
  ASSERT_TRUE(mDriver->Exit(InstallerDirectionForward));
  // The link is made on the target volume and points at the folder with its volume prefix.
  EXPECT_EQ(LinkText(volume), folder);
  // The volume's private folder is also marked invisible in its Finder information.
  EXPECT_EQ(FinderFlags(volume + "/private") & carbon::kIsInvisible, carbon::kIsInvisible);
  EXPECT_EQ(Log(), std::vector<std::string>{"unlink diRozive failed"}) << "no link was there to remove";
  EXPECT_TRUE(Alerts().empty());
}

INSTANTIATE_TEST_SUITE_P(Targets, VolumeRows, ::testing::ValuesIn(kVolumeRows), testsupport::RowName());

// Leaving backwards publishes the chosen folder as PPATH but creates nothing under private; an
// undefined direction is let through the same way.
TEST_F(PaneFlow, GoingBackStoresThePPATHAndMakesNoLink) {
  Bundle(kApp2021);
  Bundle(kDataApp);
  Enter();
  mDriver->ChooseInstallation(1);
  EXPECT_TRUE(mDriver->Exit(InstallerDirectionBackward));
  EXPECT_EQ(mDriver->GetSharedValue("PPATH"), kDataFolder);
  EXPECT_FALSE(Exists("private"));
  EXPECT_TRUE(mDriver->Exit(InstallerDirectionUndefined));
  EXPECT_FALSE(Exists("private"));
  EXPECT_TRUE(Alerts().empty());
}

// An existing link at the pane's path is replaced by one to the chosen folder; removing the old
// one succeeds, so nothing is logged.
TEST_F(PaneFlow, GoingForwardLinksTheChosenFolderReplacingAnOldLink) {
  Bundle(kApp2021);
  Bundle(kDataApp);
  MakeFolder("private/tmp");
  MakeLink("private/tmp/RezediverarAZ2021", "/somewhere/old");
  Enter();
  mDriver->ChooseInstallation(1);
  ASSERT_TRUE(mDriver->Exit(InstallerDirectionForward));
  EXPECT_EQ(mDriver->GetSharedValue("PPATH"), kDataFolder);
  EXPECT_EQ(LinkText(), kDataFolder);
  EXPECT_TRUE(Log().empty()) << "the old link was removed";
  EXPECT_EQ(FinderFlags("/private") & carbon::kIsInvisible, carbon::kIsInvisible);
}

TEST_F(PaneFlow, HidingPrivateKeepsItsOtherFinderInformation) {
  Bundle(kApp2021);
  MakeFolder("private");
  // A 32-byte Finder information value; after the exit only the byte at index 8 may differ, so the
  // 0x01 after it and the trailing X must survive.
  const std::string before = std::string(9, '\0') + "\x01" + std::string(21, '\0') + "X";
  ASSERT_EQ(setxattr(Native("private").c_str(), carbon::kFinderInfoAttribute, before.data(), before.size(), 0), 0);
  Enter();
  ASSERT_TRUE(mDriver->Exit(InstallerDirectionForward));
  char after[32];
  // getxattr must return exactly 32 bytes, so the attribute keeps its size.
  ASSERT_EQ(getxattr(Native("private").c_str(), carbon::kFinderInfoAttribute, after, sizeof after), 32);
  EXPECT_EQ(std::string(after, 32), std::string(8, '\0') + "\x40\x01" + std::string(21, '\0') + "X");
}

// With nothing listed, a forward exit is refused with the no-app error and no folder is made, yet
// going back is still allowed.
TEST_F(PaneFlow, GoingForwardWithoutAnInstallationIsRefused) {
  Enter();
  EXPECT_FALSE(mDriver->Exit(InstallerDirectionForward));
  EXPECT_EQ(Alerts(), std::vector<std::string>{Alert("Error", "ErrorNoAppSelected")});
  EXPECT_FALSE(Exists("private"));
  EXPECT_TRUE(mDriver->Exit(InstallerDirectionBackward));
}

// With no item selected the exit falls back on PPATH; the loop first erases it, then sets it empty
// (the "(erased)" label only tells the cases apart), and both count as no choice.
TEST_F(PaneFlow, AMissingOrEmptyPPATHIsNoChoice) {
  Bundle(kApp2021);
  Enter();
  mDriver->Installations().SelectItemAtIndex(-1);
  for (const char* value : {"(erased)", ""}) {
    cocoa::ClearAlertsForTesting();
    if (*value == '\0')
      mDriver->GetSection().sharedDictionary()["PPATH"] = value;
    else
      mDriver->GetSection().sharedDictionary().erase("PPATH");
    EXPECT_FALSE(mDriver->Exit(InstallerDirectionForward)) << value;
    EXPECT_EQ(Alerts(), std::vector<std::string>{Alert("Error", "ErrorNoAppSelected")}) << value;
    EXPECT_FALSE(LinkText()) << value;
  }
}

// The link under Applications leads to /Volumes/Data/Apps; the path chosen through it is kept
// unresolved in PPATH and in the link.
TEST_F(PaneFlow, AFolderReachedThroughALinkIsLinkedAsItIsNamed) {
  Bundle("/Volumes/Data/Apps/Adobe Illustrator.app");
  MakeFolder("Applications");
  MakeLink("Applications/Illustrator Link", "../Volumes/Data/Apps");
  Enter();
  cocoa::OpenPanel::ScriptAnswer({true, "/Applications/Illustrator Link/Adobe Illustrator.app"});
  mDriver->ClickBrowse();
  // The query already lists the real folder; the path through the link counts as another folder,
  // so browsing adds a second item.
  ASSERT_EQ(Items(), (std::vector<std::string>{"Illustrator CC 2021", "Illustrator CC 2021 (1)"}));
  ASSERT_TRUE(mDriver->Exit(InstallerDirectionForward)) << ::testing::PrintToString(Alerts());
  EXPECT_EQ(mDriver->GetSharedValue("PPATH"), "/Applications/Illustrator Link");
  EXPECT_EQ(LinkText(), "/Applications/Illustrator Link") << "the link names the folder as it was chosen";
}

// A chosen folder that no longer exists, whether listed or given as PPATH, makes linking fail: the
// exit is refused and the earlier link stays.
TEST_F(PaneFlow, AChosenFolderThatIsNoLongerThereIsRefusedAndTheEarlierLinkKept) {
  Bundle(kApp2021);
  MakeFolder("private/tmp");
  MakeLink("private/tmp/RezediverarAZ2021", "/earlier/choice");
  WriteFile("Applications/a-file", "");
  MakeLink("Applications/Dangling", "Removed Folder");
  Enter();
  ASSERT_EQ(Items().size(), 1u);
  ASSERT_GT(std::filesystem::remove_all(Real(kFolder2021)), 0u) << "the listed installation is removed";
  // The listed folder that was removed, then as "PPATH": a link to nothing and a file in a folder's place.
  for (const char* target : {kFolder2021, "/Applications/Dangling", "/Applications/a-file"}) {
    // Compares addresses: true only for the first entry, which is the same array; the later ones
    // are published as PPATH with no item selected.
    if (target != kFolder2021) {
      mDriver->Installations().SelectItemAtIndex(-1);
      mDriver->GetSection().sharedDictionary()["PPATH"] = target;
    }
    cocoa::ClearAlertsForTesting();
    cocoa::ClearLogForTesting();
    EXPECT_FALSE(mDriver->Exit(InstallerDirectionForward)) << target;
    // PPATH still holds the refused target.
    EXPECT_EQ(mDriver->GetSharedValue("PPATH"), target);
    EXPECT_EQ(Alerts(), std::vector<std::string>{Alert("Error", "ErrorLinkFailed")}) << target;
    // Only the failed symlink is logged, and the earlier link is left as it was.
    EXPECT_EQ(Log(), std::vector<std::string>{"symlink diRozive failed"}) << target;
    EXPECT_EQ(LinkText(), "/earlier/choice") << "the earlier link is kept";
  }
}

// Makes a folder unwritable even for root (the immutable flag), for the guard's lifetime.
class Unwritable {
public:
  // Mode 0555 is enough for other users; root ignores mode bits, so for root the immutable flag is
  // set as well.
  explicit Unwritable(const std::string& inPath) : mPath(inPath) {
    chmod(mPath.c_str(), 0555);
    if (geteuid() == 0)
      mImmutable = SetImmutable(true);
  }
  // The immutable flag is cleared first because chmod on the folder fails while it is set.
  ~Unwritable() {
    if (mImmutable)
      SetImmutable(false);
    chmod(mPath.c_str(), 0755);
  }
  // Whether the folder refuses new items.
  bool Refuses() const { return geteuid() != 0 || mImmutable; }

private:
  // Reads the inode flags and writes them back with only the immutable bit changed; returns false
  // if opening, reading or writing fails, and once opened the descriptor is closed either way.
  bool SetImmutable(bool inOn) const {
    const int fd = open(mPath.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
      return false;
    int flags = 0;
    // If the read fails, the && below skips the write, so flags that were never read are not
    // written.
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = inOn ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return done;
  }

  std::string mPath;
  // Whether the destructor must clear the flag; set only when root managed to set it.
  bool mImmutable = false;
};

// The guard's scope closes before the checks, so the folder is writable again for what follows;
// with no way to refuse root, the test is skipped.
TEST_F(PaneFlow, AFailingLinkRefusesTheExitWithTheAlert) {
  Bundle(kApp2021);
  MakeFolder("private/tmp");
  Enter();
  {
    const Unwritable guard(Native("private/tmp"));
    if (!guard.Refuses())
      GTEST_SKIP() << "the immutable flag cannot be set here, and root writes into any folder";
    EXPECT_FALSE(mDriver->Exit(InstallerDirectionForward));
  }
  EXPECT_EQ(Alerts(), std::vector<std::string>{Alert("Error", "ErrorLinkFailed")});
  // Removing the old link and making the new one both fail and are logged in that order; PPATH is
  // published all the same.
  EXPECT_EQ(Log(), (std::vector<std::string>{"unlink diRozive failed", "symlink diRozive failed"}));
  EXPECT_FALSE(LinkText());
  EXPECT_EQ(mDriver->GetSharedValue("PPATH"), kFolder2021);
}

// A file where the tmp folder should be makes both steps fail, and the file is left untouched.
TEST_F(PaneFlow, AFileInPlaceOfTmpRefusesTheExitWithTheAlert) {
  Bundle(kApp2021);
  WriteFile("private/tmp", "a file");
  Enter();
  EXPECT_FALSE(mDriver->Exit(InstallerDirectionForward));
  EXPECT_EQ(Alerts(), std::vector<std::string>{Alert("Error", "ErrorLinkFailed")});
  EXPECT_EQ(Log(), (std::vector<std::string>{"unlink diRozive failed", "symlink diRozive failed"}));
  EXPECT_EQ(ReadFile("private/tmp"), "a file");
}

struct BrowseRow {
  const char* name;
  BundleSpec spec;
  // Whether browsing to the application adds an item.
  bool added;
  const char* alert[2];  // title and message keys when refused
};

// Browsing is looser than the search: a non-application package type and an identifier in other
// case are taken, while an older or missing version, a missing identifier or another identifier is
// refused with ErrorAppNotSelected.
const BrowseRow kBrowseRows[] = {
    {"Supported", Application(), true, {}},
    {"NotAnApplicationIsStillTaken", Changed([](BundleSpec& s) { s.mPackageType = "BNDL"; }), true, {}},
    {"OtherCase", Changed([](BundleSpec& s) { s.mIdentifier = "COM.ADOBE.ILLUSTRATOR"; }), true, {}},
    {"Version24", Changed([](BundleSpec& s) { s.mVersion = "24.0"; }), false, {"Error", "ErrorAppNotSelected"}},
    {"NoVersion", Changed([](BundleSpec& s) { s.mVersion.reset(); }), false, {"Error", "ErrorAppNotSelected"}},
    {"NoIdentifier", Changed([](BundleSpec& s) { s.mIdentifier.reset(); }), false, {"Error", "ErrorAppNotSelected"}},
    {"OtherApplication",
     Changed([](BundleSpec& s) { s.mIdentifier = "com.adobe.photoshop"; }),
     false,
     {"Error", "ErrorAppNotSelected"}},
};

class BrowseRows : public PaneTest, public ::testing::WithParamInterface<BrowseRow> {};

TEST_P(BrowseRows, AddsAnInstallationOfANewFolder) {
  // The query sees "/Applications" only, so the installation to browse to is not listed.
  cocoa::MetadataQuery::SetIndexedFolders({"/Applications"});
  Bundle(kApp2021);
  // The browsed application uses the row's spec and lies outside the indexed folder, so only
  // browsing can list it.
  Bundle("/Users/ann/Other/Adobe Illustrator.app", GetParam().spec);
  Enter();
  cocoa::OpenPanel::ScriptAnswer({true, "/Users/ann/Other/Adobe Illustrator.app"});
  mDriver->ClickBrowse();
  // The panel asks for exactly one file, the .app bundle, and not for a folder.
  const cocoa::OpenPanelCall panel = cocoa::OpenPanel::GetCalls().at(0);
  EXPECT_TRUE(panel.mCanChooseFiles);
  EXPECT_FALSE(panel.mCanChooseDirectories);
  EXPECT_FALSE(panel.mAllowsMultipleSelection);
  // A refused choice leaves the list and the path text as they were.
  if (!GetParam().added) {
    EXPECT_EQ(Alerts(), std::vector<std::string>{Alert(GetParam().alert[0], GetParam().alert[1])});
    EXPECT_EQ(Items(), std::vector<std::string>{"Illustrator CC 2021"});
    EXPECT_EQ(mDriver->PathText().GetStringValue(), kFolder2021);
    return;
  }
  EXPECT_TRUE(Alerts().empty());
  EXPECT_EQ(Items(), (std::vector<std::string>{"Illustrator CC 2021", "Illustrator CC 2021 (1)"}));
  // The added item is selected and shown at once, while PPATH follows only on the exit.
  EXPECT_EQ(mDriver->Installations().IndexOfSelectedItem(), 1);
  EXPECT_EQ(mDriver->PathText().GetStringValue(), "/Users/ann/Other");
  EXPECT_EQ(mDriver->Installations().GetToolTip(), "/Users/ann/Other");
  EXPECT_EQ(mDriver->GetSharedValue("PPATH"), kFolder2021) << "PPATH changes when the page is left";
  ASSERT_TRUE(mDriver->Exit(InstallerDirectionForward));
  EXPECT_EQ(mDriver->GetSharedValue("PPATH"), "/Users/ann/Other");
  EXPECT_EQ(LinkText(), "/Users/ann/Other");
}

INSTANTIATE_TEST_SUITE_P(Bundles, BrowseRows, ::testing::ValuesIn(kBrowseRows), testsupport::RowName());

// Choosing the .app of a listed installation gives a warning, not an error, and adds no duplicate
// item.
TEST_F(PaneFlow, BrowsingToAListedInstallationWarnsAndAddsNothing) {
  Bundle(kApp2021);
  Enter();
  cocoa::OpenPanel::ScriptAnswer({true, kApp2021});
  mDriver->ClickBrowse();
  EXPECT_EQ(Alerts(), std::vector<std::string>{Alert("Warning", "ErrorAppAlreadyExists")});
  EXPECT_EQ(Items(), std::vector<std::string>{"Illustrator CC 2021"});
}

// Scripted answers are used in order: the first click cancels, and the second picks a plain
// folder, which holds no application and is ignored without an alert.
TEST_F(PaneFlow, ACancelledPanelOrAPlainFolderChangesNothing) {
  Bundle(kApp2021);
  MakeFolder("Users/ann/Plain");
  Enter();
  cocoa::OpenPanel::ScriptAnswer({false, kApp2021});
  cocoa::OpenPanel::ScriptAnswer({true, "/Users/ann/Plain"});
  mDriver->ClickBrowse();
  mDriver->ClickBrowse();
  EXPECT_EQ(cocoa::OpenPanel::GetCalls().size(), 2u);
  EXPECT_TRUE(Alerts().empty());
  EXPECT_EQ(Items(), std::vector<std::string>{"Illustrator CC 2021"});
}

// The query sees only the empty index and the scan finds nothing in /Applications, so the browsed
// folder becomes the only item and gets the plain name without a number.
TEST_F(PaneFlow, BrowsingIntoAnEmptyListMakesTheFirstEntry) {
  Bundle("/Users/ann/Other/Adobe Illustrator.app");
  cocoa::MetadataQuery::SetIndexedFolders({"/Index"});
  MakeFolder("Index");
  Enter();
  ASSERT_TRUE(Items().empty());
  cocoa::OpenPanel::ScriptAnswer({true, "/Users/ann/Other/Adobe Illustrator.app"});
  mDriver->ClickBrowse();
  EXPECT_EQ(FoldersOfItems(), std::vector<std::string>{"/Users/ann/Other"});
  EXPECT_EQ(Items(), std::vector<std::string>{"Illustrator CC 2021"});
  ASSERT_TRUE(mDriver->Exit(InstallerDirectionForward));
  EXPECT_EQ(LinkText(), "/Users/ann/Other");
}

TEST_F(PaneFlow, AnInstallationBrowsedToBeforeTheQueryGatheredKeepsItsPlace) {
  // The user browses while the query still gathers: what it finds comes first, the browsed entry stays after it,
  // and each item still shows and publishes its own folder.
  cocoa::MetadataQuery::SetIndexedFolders({"/Applications"});
  Bundle(kApp2021);
  Bundle("/Users/ann/Other/Adobe Illustrator.app");
  mDriver->SetTargetVolume(std::string("/"));
  mDriver->EnterWithoutWaiting(InstallerDirectionForward);
  cocoa::OpenPanel::ScriptAnswer({true, "/Users/ann/Other/Adobe Illustrator.app"});
  mDriver->ClickBrowse();
  ASSERT_EQ(Items(), std::vector<std::string>{"Illustrator CC 2021"});
  // EnterWithoutWaiting returned before the query gathered; this runs the main loop until its
  // results arrive, failing after 30 seconds.
  ASSERT_TRUE(cocoa::RunMainLoopUntilQueriesGathered(std::chrono::milliseconds(30000)));
  EXPECT_EQ(Items(), (std::vector<std::string>{"Illustrator CC 2021", "Illustrator CC 2021 (1)"}));
  EXPECT_EQ(FoldersOfItems(), (std::vector<std::string>{kFolder2021, "/Users/ann/Other"}));
  mDriver->ChooseInstallation(1);
  ASSERT_TRUE(mDriver->Exit(InstallerDirectionForward));
  EXPECT_EQ(LinkText(), "/Users/ann/Other");
}

// When the query later finds the folder already browsed to, that folder is not listed twice.
TEST_F(PaneFlow, AListedInstallationBrowsedToBeforeTheQueryGatheredIsListedOnce) {
  Bundle(kApp2021);
  mDriver->SetTargetVolume(std::string("/"));
  mDriver->EnterWithoutWaiting(InstallerDirectionForward);
  cocoa::OpenPanel::ScriptAnswer({true, kApp2021});
  mDriver->ClickBrowse();
  ASSERT_TRUE(cocoa::RunMainLoopUntilQueriesGathered(std::chrono::milliseconds(30000)));
  EXPECT_EQ(Items(), std::vector<std::string>{"Illustrator CC 2021"});
  EXPECT_EQ(FoldersOfItems(), std::vector<std::string>{kFolder2021});
}

// Entering again on the same volume starts no query and keeps the browsed item; another volume
// queries again, merges without duplicates, and the gathering notification still has a single
// observer.
TEST_F(PaneFlow, EnteringAgainOnTheSameVolumeKeepsTheListAndAnotherSearchesAgain) {
  Bundle(kApp2021);
  Enter();
  cocoa::OpenPanel::ScriptAnswer({true, kUserApp});
  Bundle(kUserApp);
  mDriver->ClickBrowse();
  ASSERT_EQ(Items().size(), 2u);
  mDriver->SetTargetVolume(std::string("/"));
  ASSERT_TRUE(mDriver->Enter(InstallerDirectionBackward));
  EXPECT_EQ(Items().size(), 2u) << "the same volume keeps the list, the browsed entry too";
  EXPECT_EQ(cocoa::MetadataQuery::GetStartedQueries().size(), 1u);

  Enter(std::string("/Volumes/Data"));
  EXPECT_EQ(cocoa::MetadataQuery::GetStartedQueries().size(), 2u);
  EXPECT_EQ(FoldersOfItems(), (std::vector<std::string>{kFolder2021, kUserFolder})) << "each once";
  EXPECT_EQ(cocoa::NotificationCenter::DefaultCenter().CountObservers(
                cocoa::NSMetadataQueryDidFinishGatheringNotification, nullptr),
            1u);
}

// /volumes/DATA counts as the same volume, so no new query starts, and the link is made under the
// first spelling.
TEST_F(PaneFlow, TheVolumeIsComparedIgnoringCase) {
  Bundle("/Volumes/Data" + std::string(kApp2021));
  cocoa::MetadataQuery::SetIndexedFolders({"/Index"});
  MakeFolder("Index");
  Enter(std::string("/Volumes/Data"));
  ASSERT_EQ(Items().size(), 1u);
  Enter(std::string("/volumes/DATA"));
  EXPECT_EQ(cocoa::MetadataQuery::GetStartedQueries().size(), 1u);
  ASSERT_TRUE(mDriver->Exit(InstallerDirectionForward));
  EXPECT_EQ(LinkText("/Volumes/Data"), "/Volumes/Data" + std::string(kFolder2021)) << "the first spelling stays";
}

// An empty list is not kept: entering again on the same volume searches again and finds the
// application created in between.
TEST_F(PaneFlow, AnEmptyListOnTheSameVolumeSearchesAgain) {
  Enter();
  EXPECT_TRUE(Items().empty());
  Bundle(kApp2021);
  Enter();
  EXPECT_EQ(Items(), std::vector<std::string>{"Illustrator CC 2021"});
}

}  // namespace
