// GRVXPresetInstaller: installing presets into the Adobe PDF settings folder and keeping the preset table.
#include "plugin/GRVXPresetInstaller.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "core/GConsumeError.h"
#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GExceptionContext.h"
#include "core/GFileSystem.h"
#include "core/GSpecialFolderID.h"
#include "core/GStringID.h"
#include "core/GUTF8Text.h"
#include "plugin/GCSPUStringIDs.h"
#include "plugin/GRVXSmartPathName.h"
#include "plugin/GSendricorUtils.h"

namespace {

constexpr const char* kSettingsFolderElements[] = {"Adobe", "Adobe PDF", "Settings"};
constexpr char kTargetPrefix[] = "Vorlund_Sendricor_PDF";
constexpr char kTargetExtension[] = ".joboptions";
// Five digits, as unique names from the template are made.
constexpr int kTargetNumbers = 100000;
// The installed copy: read and execute for the user, nothing for group or others.
constexpr mode_t kInstalledMode = 0500;

GPathName& KeptSettingsFolder() {
  static GPathName sFolder;
  return sFolder;
}

std::string NativeOf(const GPathName& inPath) { return GUTF8Text::ToUtf8(inPath.GetPOSIXPath()); }

GPathName PathOf(const std::string& inNative) { return GPathName(GUTF8Text::FromUtf8(inNative)); }

// Throws the system's error inErrno in the context of inPath.
[[noreturn]] void ThrowSystem(const GPathName& inPath, int inErrno) {
  GExceptionContextScope context(inPath);
  throw PUNIXSystemException(inErrno);
}

// A new empty file for the user alone (0600, created so; never through a link or over an item in the way) in
// inFolder under "Vorlund_Sendricor_PDF<5 digits>.joboptions", the digits starting anywhere; its path.
GPathName MakeUniqueTarget(const GPathName& inFolder) {
  static std::mt19937 sNumbers{std::random_device{}()};
  const std::string folder = NativeOf(inFolder);
  const int first = static_cast<int>(sNumbers() % kTargetNumbers);
  for (int step = 0; step < kTargetNumbers; ++step) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%05d", (first + step) % kTargetNumbers);
    const std::string path = folder + "/" + kTargetPrefix + digits + kTargetExtension;
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file >= 0) {
      close(file);
      return PathOf(path);
    }
    if (errno != EEXIST)
      ThrowSystem(inFolder, errno);
  }
  ThrowSystem(inFolder, EEXIST);
}

// Reads the whole file at inPath (a link followed).
std::string ReadWhole(const GPathName& inPath) {
  const int file = open(NativeOf(inPath).c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0)
    ThrowSystem(inPath, errno);
  std::string bytes;
  char chunk[16384];
  for (;;) {
    const ssize_t got = read(file, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      const int error = errno;
      close(file);
      ThrowSystem(inPath, error);
    }
    if (got == 0)
      break;
    bytes.append(chunk, static_cast<size_t>(got));
  }
  close(file);
  return bytes;
}

void Wipe(std::string& ioBytes) {
  std::fill(ioBytes.begin(), ioBytes.end(), '\0');
  ioBytes.clear();
}

// Writes inBytes over the copy at inNative, the user's own file: writable for the user alone while it is written,
// read-only for the user afterwards. 0, or the system's error.
int WriteCopy(const std::string& inNative, const std::string& inBytes) {
  if (chmod(inNative.c_str(), 0600) != 0)
    return errno;
  const int file = open(inNative.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (file < 0)
    return errno;
  const char* at = inBytes.data();
  size_t left = inBytes.size();
  int error = 0;
  while (left > 0 && error == 0) {
    const ssize_t written = write(file, at, left);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0) {
      error = written < 0 ? errno : ENOSPC;
      break;
    }
    at += written;
    left -= static_cast<size_t>(written);
  }
  if (error == 0 && fchmod(file, kInstalledMode) != 0)
    error = errno;
  if (close(file) != 0 && error == 0)
    error = errno;
  return error;
}

template <class Call>
bool Consumed(Call&& inCall) {
  bool result = false;
  GConsumeError("a package that cannot be read gives no preset, as one without a preset does",
                [&] { result = inCall(); });
  return result;
}

}  // namespace

GRVXPresetInstaller::GRVXPresetInstaller(const GPathName& inPrinterFile)
    : mAttempted(false), mOwns(false), mInstalled(nullptr) {
  MakeTarget(true);
  if (mInstalled != nullptr)
    Install(inPrinterFile);
}

GRVXPresetInstaller::GRVXPresetInstaller(const GString& inName, bool inFlush)
    : mAttempted(false), mOwns(false), mInstalled(nullptr), mName(inName) {
  MakeTarget(inFlush);
}

GRVXPresetInstaller::~GRVXPresetInstaller() {
  if (mOwns)
    delete mInstalled;
}

void GRVXPresetInstaller::MakeTarget(bool inFlush) {
  try {
    const GPathName& folder = GetSettingsFolder();
    MakeSettingsFolder();
    const GPathName target = MakeUniqueTarget(folder);
    try {
      mInstalled = new GRVXSmartPathName(target, inFlush);
    } catch (...) {
      GFileSystem::DeleteFileNoThrow(target);
      throw;
    }
    mOwns = true;
  } catch (const GException& inError) {
    mError = inError.GetMessageText();
  }
}

bool GRVXPresetInstaller::Install(const GPathName& inPrinterFile) {
  if (mInstalled == nullptr)
    return false;
  mAttempted = true;
  std::string bytes;
  try {
    bytes = ReadWhole(inPrinterFile);
  } catch (const GException& inError) {
    mError = inError.GetMessageText();
    DropCopy();
    return false;
  }
  const bool installed = InstallBytes(bytes, GString());
  Wipe(bytes);
  return installed;
}

bool GRVXPresetInstaller::InstallBytes(const std::string& inBytes, const GString& inVersion) {
  if (mInstalled == nullptr)
    return false;
  mAttempted = true;
  const GPathName& target = mInstalled->GetPathName();
  const int error = WriteCopy(NativeOf(target), inBytes);
  if (error == 0 && GFileStamp::Take(target, mCopyStamp) && mCopyStamp.mExists) {
    mVersion = inVersion;
    mError.Clear();
    return true;
  }
  if (mName.IsEmpty()) {
    mError = PUNIXSystemException(error != 0 ? error : ENOENT).GetMessageText();
  } else {
    GStringID text(GCSPUStringID::kPresetNotWritten);
    text.AddStringArg(mName);
    text.AddPathNameArg(target.GetParent());
    text.AddStringArg(GString(std::strerror(error != 0 ? error : ENOENT)));
    mError = text.ToString();
  }
  DropCopy();
  return false;
}

void GRVXPresetInstaller::DropCopy() {
  // What a failed copy left may be partial: it goes, so that the save action is never pointed at it.
  if (mOwns)
    delete mInstalled;
  mInstalled = nullptr;
  mOwns = false;
  mVersion.Clear();
}

GString GRVXPresetInstaller::GetPresetName() const {
  if (mInstalled == nullptr)
    return GString();
  const GPathName& path = mInstalled->GetPathName();
  const GString name = path.GetBaseName();
  bool mayWrite = false;
  GConsumeError("a copy whose rights cannot be told is named as a read-only one",
                [&] { GFileSystem::GetPermissions(path, GFileSystem::kCurrentProcess, nullptr, &mayWrite, nullptr); });
  if (mayWrite)
    return name;
  GString bracketed("[%1]");
  bracketed.Format(name);
  return bracketed;
}

GPathName GRVXPresetInstaller::GetInstalledPath() const {
  return mInstalled == nullptr ? GPathName() : mInstalled->GetPathName();
}

bool GRVXPresetInstaller::IsCurrent(const GString& inVersion) const {
  if (mInstalled == nullptr || inVersion.IsEmpty() || !(inVersion == mVersion))
    return false;
  GFileStamp now;
  return GFileStamp::Take(mInstalled->GetPathName(), now) && now == mCopyStamp;
}

void GRVXPresetInstaller::UpdateTable(Table& ioTable) {
  GArray<GString> names;
  GSendricorUtils::GetPluginSendricors(names);
  PresetSource source;
  source.mVersion = [](const GString& inName, GString& outVersion) {
    return GSendricorUtils::GetPresetVersion(inName, outVersion);
  };
  source.mRead = [](const GString& inName, std::string& outBytes) {
    return GSendricorUtils::ReadPrinterFile(inName, outBytes);
  };
  UpdateTable(ioTable, names, source);
}

void GRVXPresetInstaller::UpdateTable(Table& ioTable, const GArray<GString>& inNames, const PresetSource& inSource) {
  GHashMap<GString, bool> wanted;
  for (i32 index = 0; index < inNames.mCount; ++index)
    wanted.Insert(inNames[index], true);
  GArray<GString> removals;
  GArray<GString> reusable;
  for (i32 slot = 0; slot < ioTable.mCapacity; ++slot) {
    if (!ioTable.IsUsed(slot))
      continue;
    const GString& key = ioTable.KeyAt(slot);
    const GRVXPresetInstaller* installer = ioTable.ValueAt(slot);
    i32 found = 0;
    if (installer == nullptr || key.IsEmpty() || wanted.Find(key, found) >= 0)
      continue;
    (installer->mAttempted ? removals : reusable).Append(key);
  }

  // What needs its preset written: a new installer (in the table, or in place of one whose copy is gone, once the
  // preset has been read) or a staying one whose copy is not current.
  struct Pending {
    GString mName;
    GString mVersion;
    GRVXPresetInstaller* mNew;
  };
  std::vector<Pending> pending;
  bool listed = false;
  i32 nextReusable = 0;
  for (i32 index = 0; index < inNames.mCount; ++index) {
    const GString& name = inNames[index];
    GString version;
    if (!Consumed([&] { return inSource.mVersion(name, version); }))
      continue;
    i32 slot = 0;
    if (ioTable.Find(name, slot) >= 0) {
      const GRVXPresetInstaller* installer = ioTable.ValueAt(slot);
      // An installer without a copy stays as it is; one whose copy is current needs nothing.
      if (installer == nullptr || installer->mInstalled == nullptr || installer->IsCurrent(version))
        continue;
      GFileStamp copy;
      const bool gone = !GFileStamp::Take(installer->mInstalled->GetPathName(), copy) || !copy.mExists;
      GRVXPresetInstaller* replacement = gone ? new GRVXPresetInstaller(name, false) : nullptr;
      listed = listed || replacement != nullptr;
      pending.push_back({name, version, replacement});
      continue;
    }
    if (nextReusable < reusable.mCount && ioTable.Find(reusable[nextReusable], slot) >= 0) {
      // The installer never installed anything: it moves to the new name as it is, when the name's preset can
      // be had. Its old entry goes at once, so that the table never holds one installer twice.
      std::string bytes;
      const bool read = Consumed([&] { return inSource.mRead(name, bytes); });
      Wipe(bytes);
      if (!read)
        continue;
      GRVXPresetInstaller* installer = ioTable.ValueAt(slot);
      ioTable.Remove(reusable[nextReusable++]);
      ioTable.Insert(name, installer);
      continue;
    }
    GRVXPresetInstaller* installer = new GRVXPresetInstaller(name, false);
    listed = listed || installer->mInstalled != nullptr;
    pending.push_back({name, version, installer});
  }

  // Every new copy is on the file's list before a preset is written into it.
  if (listed)
    GRVXSmartPathName::FlushListings();
  for (Pending& next : pending) {
    std::string bytes;
    const bool read = Consumed([&] { return inSource.mRead(next.mName, bytes); });
    i32 slot = 0;
    const bool staying = ioTable.Find(next.mName, slot) >= 0;
    if (!read) {
      delete next.mNew;
    } else if (next.mNew == nullptr) {
      ioTable.ValueAt(slot)->InstallBytes(bytes, next.mVersion);
    } else {
      next.mNew->InstallBytes(bytes, next.mVersion);
      if (staying) {
        delete ioTable.ValueAt(slot);
        ioTable.ValueAt(slot) = next.mNew;
      } else {
        ioTable.Insert(next.mName, next.mNew);
      }
    }
    Wipe(bytes);
  }

  for (i32 index = 0; index < removals.mCount; ++index) {
    delete ioTable.Get(removals[index]);
    ioTable.Remove(removals[index]);
  }
}

const GPathName& GRVXPresetInstaller::GetSettingsFolder() {
  GPathName& folder = KeptSettingsFolder();
  if (!folder.IsEmpty())
    return folder;
  GPathName computed = GFileSystem::GetSpecialFolder(kUserAppSupportFolder);
  for (const char* element : kSettingsFolderElements)
    computed.Append(GPathName(element));
  folder = computed;
  return folder;
}

void GRVXPresetInstaller::MakeSettingsFolder() {
  GPathName folder = GFileSystem::GetSpecialFolder(kUserAppSupportFolder);
  for (const char* element : kSettingsFolderElements) {
    folder.Append(GPathName(element));
    const std::string native = NativeOf(folder);
    struct stat info;
    if (stat(native.c_str(), &info) != 0) {
      if (errno != ENOENT)
        ThrowSystem(folder, errno);
      // Made closed to writes of group and others from the start, whatever the umask lets through.
      if (mkdir(native.c_str(), 0755) != 0 && errno != EEXIST)
        ThrowSystem(folder, errno);
      if (stat(native.c_str(), &info) != 0)
        ThrowSystem(folder, errno);
    }
    const bool ours = info.st_uid == geteuid();
    if (!S_ISDIR(info.st_mode) || (!ours && info.st_uid != 0)) {
      GExceptionContextScope context(folder);
      throw GSimpleException(GError::kNoAccess);
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) == 0)
      continue;
    if (!ours || chmod(native.c_str(), info.st_mode & 07777 & ~(S_IWGRP | S_IWOTH)) != 0) {
      GExceptionContextScope context(folder);
      throw GSimpleException(GError::kNoAccess);
    }
  }
}
