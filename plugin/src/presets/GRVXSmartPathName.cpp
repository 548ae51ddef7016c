// GRVXSmartPathName: owned temporary paths, their list in the preferences and the purge of what a crash left.
#include "plugin/GRVXSmartPathName.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "core/GASCIIEncoding.h"
#include "core/GConsumeError.h"
#include "core/GException.h"
#include "core/GFileSystem.h"
#include "core/GFramework.h"
#include "core/GPrefs.h"
#include "core/GProcessInfo.h"
#include "core/GSpecialFolderID.h"
#include "core/GString.h"
#include "core/GUTF8Text.h"
#include "plugin/GRVXPresetInstaller.h"

namespace {

const GBuffer kSection("SmartFileList");
const GBuffer kMaxCountKey("MaxCount");

constexpr u32 kAllKinds = 0xFFFFFFFFu;
// Folders and hidden items: the whole tree goes.
constexpr u32 kDescendKinds = 10;

u32 sUseCount = 0;

GBuffer NumberedKey(const char* inPrefix, i32 inNumber) {
  const std::string key = inPrefix + std::to_string(inNumber);
  return GBuffer(key.data(), static_cast<i32>(key.size()));
}

GBuffer PathKey(i32 inNumber) { return NumberedKey("FilePathName_", inNumber); }
GBuffer OwnerKey(i32 inNumber) { return NumberedKey("FilePathOwner_", inNumber); }

i32 Bounded(i32 inCount) {
  if (inCount < 0)
    return 0;
  return inCount > GRVXSmartPathName::kMaxRegistrations ? GRVXSmartPathName::kMaxRegistrations : inCount;
}

bool IsListed(const GBuffer& inKey) { return GPrefs::HasKeyAtLevel(GPrefs::kDefaultLevel, kSection, inKey); }

void Unlist(const GBuffer& inKey) {
  if (IsListed(inKey))
    GPrefs::RemoveKeyAtLevel(GPrefs::kDefaultLevel, kSection, inKey);
}

std::string NativeOf(const GPathName& inPath) { return GUTF8Text::ToUtf8(inPath.GetPOSIXPath()); }

// What one item is: the file system's identity of it and when it was made (0 where the file system keeps no
// birth time); its kind, owner and mode beside it.
struct Item {
  u64 mDevice = 0;
  u64 mInode = 0;
  i64 mBirth = 0;
  mode_t mMode = 0;
  uid_t mOwner = 0;
};

// The item at inNative itself (a link is not followed); false when nothing is there.
bool LookAt(const std::string& inNative, Item& outItem) {
  struct statx info {};
  if (statx(AT_FDCWD, inNative.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
    return false;
  outItem.mDevice = makedev(info.stx_dev_major, info.stx_dev_minor);
  outItem.mInode = info.stx_ino;
  outItem.mBirth = (info.stx_mask & STATX_BTIME) != 0
                       ? static_cast<i64>(info.stx_btime.tv_sec) * 1000000000 + info.stx_btime.tv_nsec
                       : 0;
  outItem.mMode = info.stx_mode;
  outItem.mOwner = info.stx_uid;
  return true;
}

// Who listed an entry and what: "<pid> <run id> <device> <inode> <birth>".
struct Owner {
  i32 mPid = 0;
  std::string mRun;
  Item mItem;

  std::string ToText() const {
    return std::to_string(mPid) + " " + mRun + " " + std::to_string(mItem.mDevice) + " " +
           std::to_string(mItem.mInode) + " " + std::to_string(mItem.mBirth);
  }

  // False for a text that is not such a record.
  bool Read(const std::string& inText) {
    std::istringstream fields(inText);
    std::string rest;
    if (!(fields >> mPid >> mRun >> mItem.mDevice >> mItem.mInode >> mItem.mBirth) || (fields >> rest))
      return false;
    return mPid > 0 && !mRun.empty();
  }
};

// This process as an owner: its pid and run id (asked again in a forked child); an empty run id when it cannot
// be told, and then nothing this process lists is ever taken for a leftover.
const Owner& ThisProcess() {
  static Owner sOwn;
  GProcessInfo* processes = GProcessInfo::GetInstance();
  const i32 pid = processes != nullptr ? processes->GetCurrentProcessID() : 0;
  if (pid != sOwn.mPid) {
    sOwn.mPid = pid;
    GString run;
    sOwn.mRun = processes != nullptr && processes->GetProcessRunID(pid, run)
                    ? run.ToStdString(GASCIIEncoding::GetInstance())
                    : std::string();
  }
  return sOwn;
}

// Whether the process that wrote inOwner has ended: no process has its pid, or the one that has it now is another
// run.
bool HasEnded(const Owner& inOwner) {
  GProcessInfo* processes = GProcessInfo::GetInstance();
  if (processes == nullptr)
    return false;
  GString run;
  if (processes->GetProcessRunID(inOwner.mPid, run))
    return run.ToStdString(GASCIIEncoding::GetInstance()) != inOwner.mRun;
  return !processes->IsProcessRunning(inOwner.mPid);
}

void FlushKeepingFailure() {
  GConsumeError("the change stays in memory and the module dirty: the next flush that succeeds writes it",
                [] { GPrefs::FlushAll(); });
}

// The folders the plug-in makes its items in, as native paths: what a purge reads comes from a file that anything
// could have written, so an item anywhere else is left alone.
struct PurgeFolders {
  std::string mSettings;
  std::string mTemporary;

  PurgeFolders() {
    GConsumeError("without the settings folder nothing in it is deleted; the temporary folder is still cleaned",
                  [this] { mSettings = NativeOf(GRVXPresetInstaller::GetSettingsFolder()); });
    GConsumeError("without the temporary folder nothing in it is deleted; the settings folder is still cleaned",
                  [this] { mTemporary = NativeOf(GFileSystem::GetSpecialFolder(kTemporaryFolder)); });
    for (std::string* folder : {&mSettings, &mTemporary})
      while (folder->size() > 1 && folder->back() == '/')
        folder->pop_back();
  }

  // Whether inPath is an item of the plug-in's making, as it made it and as inOwner recorded it: a preset copy (a
  // plain file) right in the settings folder or an extraction folder right in the temporary folder, the user's
  // own, not writable by group or others, with the identity recorded.
  bool HoldAsMade(const GPathName& inPath, const Owner& inOwner) const {
    const std::string native = NativeOf(inPath);
    const size_t slash = native.rfind('/');
    if (slash == std::string::npos || slash + 1 == native.size())
      return false;
    const std::string parent = slash == 0 ? std::string("/") : native.substr(0, slash);
    Item item;
    if (!LookAt(native, item))
      return false;
    const bool preset = !mSettings.empty() && parent == mSettings && S_ISREG(item.mMode);
    const bool extraction = !mTemporary.empty() && parent == mTemporary && S_ISDIR(item.mMode);
    if (!preset && !extraction)
      return false;
    if (item.mOwner != geteuid() || (item.mMode & (S_IWGRP | S_IWOTH)) != 0)
      return false;
    const Item& made = inOwner.mItem;
    return item.mDevice == made.mDevice && item.mInode == made.mInode &&
           (made.mBirth == 0 || item.mBirth == made.mBirth);
  }
};

}  // namespace

GRVXSmartPathName::GRVXSmartPathName(const GPathName& inPath, bool inFlush) : mPath(inPath) {
  if (mPath.IsEmpty())
    return;
  // Bounded so that the next number neither overflows nor lies beyond what the purge looks at; a number that
  // another process's entry (read with the file) holds is passed over; a full list reuses its last number.
  i32 count = Bounded(GPrefs::GetValueAtLevel(GPrefs::kDefaultLevel, kSection, kMaxCountKey).ToInt());
  while (count < kMaxRegistrations && IsListed(PathKey(count + 1)))
    ++count;
  if (count == kMaxRegistrations)
    count = kMaxRegistrations - 1;
  const i32 number = count + 1;
  mNumber = number;
  mKey = PathKey(number);
  Owner owner = ThisProcess();
  if (!owner.mRun.empty() && LookAt(NativeOf(mPath), owner.mItem))
    GPrefs::SetString(GPrefs::kDefaultLevel, kSection, OwnerKey(number), GString(owner.ToText().c_str()));
  else
    Unlist(OwnerKey(number));
  GPrefs::SetPathName(GPrefs::kDefaultLevel, kSection, mKey, mPath);
  GPrefs::SetInt(GPrefs::kDefaultLevel, kSection, kMaxCountKey, number);
  if (inFlush)
    FlushKeepingFailure();
}

GRVXSmartPathName::~GRVXSmartPathName() {
  GConsumeError<GAnyError>("a destructor never throws; what stays listed is purged at the next start or stop", [this] {
    if (!mPath.IsEmpty()) {
      DeletePath(mPath);
      mPath.Clear();
    }
    if (mKey.IsEmpty() || !IsListed(mKey))
      return;
    GPrefs::RemoveKeyAtLevel(GPrefs::kDefaultLevel, kSection, mKey);
    Unlist(OwnerKey(mNumber));
  });
}

void GRVXSmartPathName::FlushListings() { FlushKeepingFailure(); }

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
  GConsumeError("a stop goes on; what stays listed is purged at the next start", [] { Purge(true); });
  GFramework::Terminate();
}

void GRVXSmartPathName::PurgeLeftovers() { Purge(false); }

void GRVXSmartPathName::Purge(bool inOwnToo) {
  if (!GPrefs::HasKeyAtLevel(GPrefs::kDefaultLevel, kSection, kMaxCountKey))
    return;
  const i32 count = Bounded(GPrefs::GetInt(kSection, kMaxCountKey));
  const PurgeFolders folders;
  const Owner& own = ThisProcess();
  i32 highest = 0;
  for (i32 number = 1; number <= count; ++number) {
    const GBuffer pathKey = PathKey(number);
    const GBuffer ownerKey = OwnerKey(number);
    if (!IsListed(pathKey)) {
      Unlist(ownerKey);
      continue;
    }
    Owner owner;
    const bool owned =
        IsListed(ownerKey) && owner.Read(GPrefs::GetValueAtLevel(GPrefs::kDefaultLevel, kSection, ownerKey)
                                             .ToStdString(GASCIIEncoding::GetInstance()));
    if (owned) {
      const bool mine = owner.mPid == own.mPid && owner.mRun == own.mRun;
      if (mine ? !inOwnToo : !HasEnded(owner)) {
        highest = number;
        continue;
      }
    }
    const GString& text = GPrefs::GetValueAtLevel(GPrefs::kDefaultLevel, kSection, pathKey);
    if (owned && !text.IsEmpty()) {
      const GPathName path(text);
      if (folders.HoldAsMade(path, owner))
        DeletePath(path);
    }
    GPrefs::RemoveKeyAtLevel(GPrefs::kDefaultLevel, kSection, pathKey);
    Unlist(ownerKey);
  }
  GPrefs::SetInt(GPrefs::kDefaultLevel, kSection, kMaxCountKey, highest);
}

u32 GRVXSmartPathName::GetUseCountForTesting() { return sUseCount; }

void GRVXSmartPathName::DeletePath(const GPathName& inPath) {
  if (GFileSystem::IsFolderNoThrow(inPath)) {
    GFileSystem::DeleteFolderNoThrow(inPath, kAllKinds, kDescendKinds);
    return;
  }
  GFileSystem::DeleteFileNoThrow(inPath);
}
