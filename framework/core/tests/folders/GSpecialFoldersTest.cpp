// Special folders over the Linux folder layout, with HOME and the machine's Library in a fresh folder.
#include "FolderTestSupport.h"
#include "core/GException.h"
#include "core/GSpecialFolderID.h"
#include "platform/PMacFileSystem.h"
#include "testing/RowName.h"

namespace {

class GSpecialFoldersTest : public FolderTest {};

// A row naming one special folder ID and the path it must resolve to.
struct FolderRow {
  const char* name;
  GSpecialFolderID id;
  const char* expected;  // relative to the test folder when it does not begin with "/"; empty: the empty path
};

class GSpecialFolderIDs : public FolderTest, public ::testing::WithParamInterface<FolderRow> {};

TEST_P(GSpecialFolderIDs, ResolveToTheirFolders) {
  const FolderRow& row = GetParam();
  const std::string expected = row.expected;
  const GPathName path = GFileSystem::GetSpecialFolder(row.id);
  // An empty expected value demands an empty path, not a fallback folder.
  if (expected.empty()) {
    EXPECT_TRUE(path.IsEmpty()) << NativeOf(path);
    return;
  }
  // Absolute expectations are compared as written, and relative ones through Native, which places
  // them under the test folder.
  EXPECT_EQ(NativeOf(path), expected[0] == '/' ? expected : Native(expected));
}

// System and OS share /System, and each Vorlund folder sits one name below its matching base.
// PlugInPrefs resolves to an empty path until a value is set.
const FolderRow kFolderRows[] = {
    {"System", kSystemFolder, "/System"},
    {"OS", kOSFolder, "/System"},
    {"Temporary", kTemporaryFolder, "/tmp"},
    {"UserPreferences", kUserPreferencesFolder, "Library/Preferences"},
    {"LocalPreferences", kLocalPreferencesFolder, "LocalLibrary/Preferences"},
    {"UserAppSupport", kUserAppSupportFolder, "Library/Application Support"},
    {"UserVorlundPrefs", kUserVorlundPrefsFolder, "Library/Preferences/Vorlund Prefs Folder"},
    {"LocalVorlundPrefs", kLocalVorlundPrefsFolder, "LocalLibrary/Preferences/Vorlund Prefs Folder"},
    {"UserVorlundAppSupport", kUserVorlundAppSupportFolder, "Library/Application Support/Vorlund"},
    {"PlugInPrefsUnset", kPlugInPrefsFolder, ""},
    {"NoBuiltInValue", 12, ""},
};

INSTANTIATE_TEST_SUITE_P(Ids, GSpecialFolderIDs, ::testing::ValuesIn(kFolderRows), testsupport::RowName());

TEST_F(GSpecialFoldersTest, BaseFoldersAreMadeButNamedSubFoldersAreNot) {
  // Only the side effect matters here: looking up the named folder creates its base folder, while
  // the named subfolder is left for the caller to make.
  GFileSystem::GetSpecialFolder(kUserVorlundPrefsFolder);
  EXPECT_TRUE(Exists("Library/Preferences"));
  EXPECT_FALSE(Exists("Library/Preferences/Vorlund Prefs Folder"));
}

// PlugInPrefs has only a set value, whereas Temporary's set value overrides a computed one.
// Clearing drops both, so PlugInPrefs goes back to empty and Temporary is computed again as /tmp.
TEST_F(GSpecialFoldersTest, SetValuesReplaceComputedOnesUntilCleared) {
  GFileSystem::SetSpecialFolder(kPlugInPrefsFolder, Path("plugin"));
  GFileSystem::SetSpecialFolder(kTemporaryFolder, Path("tmp"));
  EXPECT_EQ(GFileSystem::GetSpecialFolder(kPlugInPrefsFolder), Path("plugin"));
  EXPECT_EQ(GFileSystem::GetSpecialFolder(kTemporaryFolder), Path("tmp"));
  GFileSystem::ClearSpecialFolders();
  EXPECT_TRUE(GFileSystem::GetSpecialFolder(kPlugInPrefsFolder).IsEmpty());
  EXPECT_EQ(GFileSystem::GetSpecialFolder(kTemporaryFolder), GPathName("/tmp"));
}

TEST_F(GSpecialFoldersTest, DerivedFoldersFollowTheirBaseAsKept) {
  GFileSystem::SetSpecialFolder(kResourcesFolder, Path("Res"));
  // The derived folders are built from whatever Resources holds at the time of the look-up: Res
  // gives Res/CMap and Res/Lng.
  EXPECT_EQ(GFileSystem::GetSpecialFolder(kCMapFolder), Path("Res/CMap"));
  EXPECT_EQ(GFileSystem::GetSpecialFolder(kLanguageFolder), Path("Res/Lng"));
  // A value kept before the first look-up is never computed.
  GFileSystem::SetSpecialFolder(kLanguageFolder, Path("Res/Strings"));
  EXPECT_EQ(GFileSystem::GetSpecialFolder(kLanguageFolder), Path("Res/Strings"));
  // Resolving computes the folder again from its base and replaces the value set at 616, so
  // Res/Strings turns back into Res/Lng.
  GFileSystem::ResolveSpecialFolder(kLanguageFolder);
  EXPECT_EQ(GFileSystem::GetSpecialFolder(kLanguageFolder), Path("Res/Lng"));
}

TEST_F(GSpecialFoldersTest, ModuleApplicationAndResourcesComeFromTheExecutable) {
  const std::string executable = standin::MainExecutablePath();
  const GPathName module = GFileSystem::GetSpecialFolder(kModuleBundleFolder);
  // The module bundle and the application both resolve to the executable file itself, while
  // Resources is its parent folder plus "Resources". For example, an executable at /x/bin/host
  // gives /x/bin/Resources.
  EXPECT_EQ(NativeOf(module), executable);
  EXPECT_EQ(NativeOf(GFileSystem::GetSpecialFolder(kApplicationFolder)), executable);
  EXPECT_EQ(GFileSystem::GetSpecialFolder(kResourcesFolder),
            PathOf(executable).GetParent().Append(GPathName("Resources")));
}

TEST_F(GSpecialFoldersTest, DebugFolderIsBelowTmp) {
  GPathName path;
  GFileSystem::GetDebugFolder(path);
  // This is a fixed absolute path, not one inside the test folder.
  EXPECT_EQ(path, GPathName("/tmp/VorlundDebug"));
}

TEST_F(GSpecialFoldersTest, FindSpecialFolderRefusesOtherDomainsAndTypes) {
  GPathName path;
  struct Case {
    i16 domain;
    u32 type;
    u32 code;
  };
  // The second case passes the same type that succeeds with kUserDomain at 654, so its 40276 comes
  // from the domain alone. The third keeps kUserDomain with a type no case accepts, and it expects
  // the separate code 40277.
  const Case cases[] = {
      {-32766, 0x70726566, 40276}, {0, 0x63757372, 40276}, {PMacFileSystem::kUserDomain, 0x78787878, 40277}};
  for (const Case& c : cases) {
    EXPECT_THROWS_CODE(PMacFileSystem::FindSpecialFolder(c.domain, c.type, path, false), c.code)
        << "domain " << c.domain << " type " << c.type;
  }
}

TEST_F(GSpecialFoldersTest, FindSpecialFolderTypes) {
  GPathName path;
  PMacFileSystem::FindSpecialFolder(PMacFileSystem::kUserDomain, 0x63757372, path, false);  // 'cusr'
  EXPECT_EQ(NativeOf(path), mRoot);
  // The true flag makes the call create Documents, as the Exists check after it shows.
  PMacFileSystem::FindSpecialFolder(PMacFileSystem::kUserDomain, 0x646F6373, path, true);  // 'docs'
  EXPECT_EQ(NativeOf(path), Native("Documents"));
  EXPECT_TRUE(Exists("Documents"));
  // Any GException passes here; the error code is not pinned.
  EXPECT_THROW(PMacFileSystem::FindSpecialFolder(PMacFileSystem::kLocalDomain, 0x74727368, path, false), GException);
}

struct PackageRow {
  const char* name;
  const char* item;
  bool isFolder;
  const char* marker;  // a file made inside the item, or null
  bool expected;
};

class PMacFileSystemIsPackage : public FolderTest, public ::testing::WithParamInterface<PackageRow> {};

TEST_P(PMacFileSystemIsPackage, JudgesFoldersByExtensionAndMarker) {
  const PackageRow& row = GetParam();
  if (row.isFolder)
    MakeFolder(row.item);
  else
    WriteFile(row.item, "x");
  // Writing the marker creates its parent folders too. Contents/PkgInfo/x therefore makes PkgInfo
  // a folder, and that row shows PkgInfo counts only as a file.
  if (row.marker != nullptr)
    WriteFile(std::string(row.item) + "/" + row.marker, "x");
  EXPECT_EQ(PMacFileSystem::IsPackage(Path(row.item)), row.expected);
}

// The extensions .app, .bundle, .pkg and .mpkg make a folder a package with no marker. A file with
// such an extension is not one, and the extension must match whole, since ".apps" fails. A plain
// folder counts only with a Contents/PkgInfo file.
const PackageRow kPackageRows[] = {
    {"AppFolder", "Host.app", true, nullptr, true},
    {"BundleFolder", "x.bundle", true, nullptr, true},
    {"PkgFolder", "x.pkg", true, nullptr, true},
    {"MpkgFolder", "x.mpkg", true, nullptr, true},
    {"FolderWithPkgInfo", "Plain", true, "Contents/PkgInfo", true},
    {"FolderWithPkgInfoFolder", "Other", true, "Contents/PkgInfo/x", false},
    {"PlainFolder", "Plain", true, nullptr, false},
    {"AppFile", "y.app", false, nullptr, false},
    {"OtherExtension", "x.apps", true, nullptr, false},
};

INSTANTIATE_TEST_SUITE_P(Items, PMacFileSystemIsPackage, ::testing::ValuesIn(kPackageRows), testsupport::RowName());

}  // namespace
