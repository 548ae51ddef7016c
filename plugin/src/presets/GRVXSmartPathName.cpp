// GRVXSmartPathName: owned temporary paths, their list in the preferences and the purge of what a crash left.
#include "plugin/GRVXSmartPathName.h"

#include <string>

#include "core/GConsumeError.h"
#include "core/GException.h"
#include "core/GFileSystem.h"
#include "core/GFramework.h"
#include "core/GPrefs.h"
#include "core/GSpecialFolderID.h"
#include "core/GString.h"
#include "plugin/GRVXPresetInstaller.h"

namespace {

const GBuffer kSection("SmartFileList");
const GBuffer kMaxCountKey("MaxCount");

constexpr u32 kAllKinds = 0xFFFFFFFFu;
// Folders and hidden items: the whole tree goes.
constexpr u32 kDescendKinds = 10;

u32 sUseCount = 0;

GBuffer KeyOf(i32 inNumber) {
  const std::string key = "FilePathName_" + std::to_string(inNumber);
  return GBuffer(key.data(), static_cast<i32>(key.size()));
}

i32 Bounded(i32 inCount) {
  if (inCount < 0)
    return 0;
  return inCount > GRVXSmartPathName::kMaxRegistrations ? GRVXSmartPathName::kMaxRegistrations : inCount;
}

void FlushKeepingFailure() {
  GConsumeError("the change stays in memory and the module dirty: the next flush that succeeds writes it",
                [] { GPrefs::FlushAll(); });
}

// The folders inside which the purge may delete: what it reads comes from a file that anything could have
// written, so a path elsewhere is left alone.
struct PurgeFolders {
  GPathName mSettings;
  GPathName mTemporary;

  PurgeFolders() {
    GConsumeError("without the settings folder nothing in it is deleted; the temporary folder is still cleaned",
                  [this] { mSettings = GRVXPresetInstaller::GetSettingsFolder(); });
    GConsumeError("without the temporary folder nothing in it is deleted; the settings folder is still cleaned",
                  [this] { mTemporary = GFileSystem::GetSpecialFolder(kTemporaryFolder); });
  }

  bool Hold(const GPathName& inPath) const {
    return GFileSystem::IsInsideFolder(inPath, mSettings) || GFileSystem::IsInsideFolder(inPath, mTemporary);
  }
};

}  // namespace

GRVXSmartPathName::GRVXSmartPathName(const GPathName& inPath) : mPath(inPath) {
  if (mPath.IsEmpty())
    return;
  // Bounded so that the next number neither overflows nor lies beyond what the purge looks at; a full list
  // reuses its last number.
  i32 count = Bounded(GPrefs::GetValueAtLevel(GPrefs::kDefaultLevel, kSection, kMaxCountKey).ToInt());
  if (count == kMaxRegistrations)
    count = kMaxRegistrations - 1;
  mKey = KeyOf(count + 1);
  GPrefs::SetPathName(GPrefs::kDefaultLevel, kSection, mKey, mPath);
  GPrefs::SetInt(GPrefs::kDefaultLevel, kSection, kMaxCountKey, count + 1);
  FlushKeepingFailure();
}

GRVXSmartPathName::~GRVXSmartPathName() {
  GConsumeError<GAnyError>("a destructor never throws; what stays listed is purged at the next start or stop", [this] {
    if (!mPath.IsEmpty()) {
      DeletePath(mPath);
      mPath.Clear();
    }
    if (!mKey.IsEmpty() && GPrefs::HasKeyAtLevel(GPrefs::kDefaultLevel, kSection, mKey)) {
      GPrefs::RemoveKeyAtLevel(GPrefs::kDefaultLevel, kSection, mKey);
      FlushKeepingFailure();
    }
  });
}

void GRVXSmartPathName::StartModule() {
  if (sUseCount > 0) {
    ++sUseCount;
    return;
  }
  GFramework::Init();
  try {
    PurgeLeftovers();
  } catch (...) {
    GFramework::Terminate();
    throw;
  }
  sUseCount = 1;
}

void GRVXSmartPathName::StopModule() {
  if (sUseCount == 0)
    return;
  if (--sUseCount > 0)
    return;
  GConsumeError("a stop goes on; what stays listed is purged at the next start", [] { PurgeLeftovers(); });
  GFramework::Terminate();
}

void GRVXSmartPathName::PurgeLeftovers() {
  if (!GPrefs::HasKeyAtLevel(GPrefs::kDefaultLevel, kSection, kMaxCountKey))
    return;
  const i32 count = Bounded(GPrefs::GetInt(kSection, kMaxCountKey));
  const PurgeFolders folders;
  for (i32 number = 1; number <= count; ++number) {
    const GBuffer key = KeyOf(number);
    if (!GPrefs::HasKeyAtLevel(GPrefs::kDefaultLevel, kSection, key))
      continue;
    const GString& text = GPrefs::GetValueAtLevel(GPrefs::kDefaultLevel, kSection, key);
    if (!text.IsEmpty()) {
      const GPathName path(text);
      if (folders.Hold(path))
        DeletePath(path);
    }
    GPrefs::RemoveKeyAtLevel(GPrefs::kDefaultLevel, kSection, key);
  }
  GPrefs::SetInt(GPrefs::kDefaultLevel, kSection, kMaxCountKey, 0);
}

u32 GRVXSmartPathName::GetUseCountForTesting() { return sUseCount; }

void GRVXSmartPathName::DeletePath(const GPathName& inPath) {
  if (GFileSystem::IsFolderNoThrow(inPath)) {
    GFileSystem::DeleteFolderNoThrow(inPath, kAllKinds, kDescendKinds);
    return;
  }
  GFileSystem::DeleteFileNoThrow(inPath);
}
