// Special folders: the lazily filled cache of their paths and the built-in ids.
#include "core/GFileSystem.h"

#include "core/GBuffer.h"
#include "core/GHashMap.h"
#include "core/GPathName.h"
#include "core/GPlatform.h"
#include "platform/PMacFileSystem.h"

namespace {

constexpr u32 kPreferencesType = 0x70726566;  // 'pref'
constexpr u32 kAppSupportType = 0x61737570;   // 'asup'
constexpr u32 kSystemType = 0x6D616373;       // 'macs'

// Made on first use and kept for the whole process (its contents go with ClearSpecialFolders).
GHashMap<GSpecialFolderID, GPathName>& Cache() {
  static auto* cache = new GHashMap<GSpecialFolderID, GPathName>;
  return *cache;
}

// A built-in folder below another special folder.
struct DerivedFolder {
  GSpecialFolderID id;
  GSpecialFolderID base;
  const char* name;
};

// Each entry is resolved through the public getter for its base, so the base folder is cached as
// well the first time any folder below it is asked for.
const DerivedFolder kDerivedFolders[] = {
    {kCMapFolder, kResourcesFolder, "CMap"},
    {kFontMetricsFolder, kResourcesFolder, "FontMetrics"},
    {kLanguageFolder, kResourcesFolder, "Lng"},
    {kICCFolder, kResourcesFolder, "ICC"},
    {kLocalVorlundPrefsFolder, kLocalPreferencesFolder, "Vorlund Prefs Folder"},
    {kUserVorlundPrefsFolder, kUserPreferencesFolder, "Vorlund Prefs Folder"},
    {kXMLFolder, kResourcesFolder, "xml"},
    {kUserVorlundAppSupportFolder, kUserAppSupportFolder, "Vorlund"},
    {kArtworkFolder, kResourcesFolder, "Artwork"},
};

// Folders the platform locates come from the switch, and the others from the derived table. An id
// found in neither yields an empty path, which the caller caches like any other result.
GPathName ComputeSpecialFolder(GSpecialFolderID inID) {
  GPathName path;
  switch (inID) {
    case kUserAppSupportFolder:
      PMacFileSystem::FindSpecialFolder(PMacFileSystem::kUserDomain, kAppSupportType, path, true);
      return path;
    case kOSFolder:
    case kSystemFolder:
      PMacFileSystem::FindSpecialFolder(PMacFileSystem::kLocalDomain, kSystemType, path, true);
      return path;
    case kModuleBundleFolder:
      GFileSystem::GetModuleBundlePath(path);
      return path;
    case kApplicationFolder:
      PMacFileSystem::GetApplicationPath(path);
      return path;
    case kUserPreferencesFolder:
      PMacFileSystem::FindSpecialFolder(PMacFileSystem::kUserDomain, kPreferencesType, path, true);
      return path;
    case kLocalPreferencesFolder:
      PMacFileSystem::FindSpecialFolder(PMacFileSystem::kLocalDomain, kPreferencesType, path, true);
      return path;
    case kTemporaryFolder:
      PMacFileSystem::GetTemporaryFolder(path);
      return path;
    case kResourcesFolder:
      PMacFileSystem::GetResourcesFolder(path);
      return path;
    default:
      break;
  }
  for (const DerivedFolder& derived : kDerivedFolders) {
    if (derived.id == inID) {
      // For example, kCMapFolder first resolves (and caches) kResourcesFolder, then appends "CMap"
      // below it.
      path = GFileSystem::GetSpecialFolder(derived.base);
      path.Append(GPathName(derived.name));
      return path;
    }
  }
  return path;
}

}  // namespace

// On a miss the path is computed and inserted, so the second Find fills `slot` with the new
// entry's place before ValueAt reads it.
GPathName GFileSystem::GetSpecialFolder(GSpecialFolderID inID) {
  i32 slot = 0;
  if (Cache().Find(inID, slot) < 0) {
    ResolveSpecialFolder(inID);
    Cache().Find(inID, slot);
  }
  return Cache().ValueAt(slot);
}

void GFileSystem::ResolveSpecialFolder(GSpecialFolderID inID) {
  const GPathName path = ComputeSpecialFolder(inID);
  Cache().Insert(inID, path);
}

// An id set here before its first lookup is never computed by ComputeSpecialFolder.
void GFileSystem::SetSpecialFolder(GSpecialFolderID inID, const GPathName& inPath) { Cache().Insert(inID, inPath); }

// After clearing, every id is computed again on its next lookup, including ids that
// SetSpecialFolder had supplied.
void GFileSystem::ClearSpecialFolders() { Cache().RemoveAll(); }

// Three sources are tried in order: the bundle found by the running bundle's identifier, then the
// code file holding this very function, then the application path.
void GFileSystem::GetModuleBundlePath(GPathName& outPath) {
  GBuffer identifier;
  GPlatform::GetBundleIdentifier(identifier);
  if (identifier.mLength > 0 && PMacFileSystem::GetBundlePath(identifier, outPath))
    return;
  // The address of this function serves as a point inside the module, so the file that contains it
  // can be found.
  if (PMacFileSystem::GetCodeFilePath(reinterpret_cast<const void*>(&GFileSystem::GetModuleBundlePath), outPath))
    return;
  PMacFileSystem::GetApplicationPath(outPath);
}

void GFileSystem::GetDebugFolder(GPathName& outPath) {
  outPath = GPathName("/tmp");
  // If "/tmp" is a file rather than a folder, its last component is replaced instead of
  // "VorlundDebug" being appended below it.
  if (IsFile(outPath)) {
    outPath.SetName("VorlundDebug");
    return;
  }
  outPath.Append(GPathName("VorlundDebug"));
}
