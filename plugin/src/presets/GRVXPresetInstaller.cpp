// GRVXPresetInstaller: installing presets into the Adobe PDF settings folder and keeping the preset table.
#include "plugin/GRVXPresetInstaller.h"

#include "core/GConsumeError.h"
#include "core/GException.h"
#include "core/GFileSystem.h"
#include "core/GSpecialFolderID.h"
#include "plugin/GRVXSmartPathName.h"
#include "plugin/GSendricorUtils.h"

namespace {

constexpr const char* kSettingsFolderElements[] = {"Adobe", "Adobe PDF", "Settings"};
constexpr char kTargetTemplate[] = "Vorlund_Sendricor_PDF.joboptions";

GPathName& KeptSettingsFolder() {
  static GPathName sFolder;
  return sFolder;
}

bool Contains(const GArray<GString>& inNames, const GString& inName) {
  for (i32 index = 0; index < inNames.mCount; ++index) {
    if (inNames[index] == inName)
      return true;
  }
  return false;
}

bool GetPrinterFile(const GRVXPresetInstaller::PrinterFileSource& inSource, const GString& inName,
                    GPathName& outPrinterFile, GSendricorUtils::ExtractionFolder& outFolder) {
  bool found = false;
  GConsumeError("a package that cannot be read gives no printer file, as one without a preset does",
                [&] { found = inSource(inName, outPrinterFile, outFolder); });
  return found;
}

}  // namespace

GRVXPresetInstaller::GRVXPresetInstaller(const GPathName& inPrinterFile)
    : mAttempted(false), mOwns(false), mInstalled(nullptr) {
  try {
    const GPathName& folder = GetSettingsFolder();
    MakeSettingsFolder(folder);
    GPathName target;
    GFileSystem::CreateUniqueFile(GPathName(folder, GPathName(kTargetTemplate)), target, nullptr, false);
    try {
      mInstalled = new GRVXSmartPathName(target);
    } catch (...) {
      GFileSystem::DeleteFileNoThrow(target);
      throw;
    }
    mOwns = true;
  } catch (const GException& inError) {
    mError = inError.GetMessageText();
    return;
  }
  Install(inPrinterFile);
}

GRVXPresetInstaller::~GRVXPresetInstaller() {
  if (mOwns)
    delete mInstalled;
}

bool GRVXPresetInstaller::Install(const GPathName& inPrinterFile) {
  if (mInstalled == nullptr)
    return false;
  mAttempted = true;
  const GPathName& target = mInstalled->GetPathName();
  try {
    GFileSystem::Copy(inPrinterFile, target, true, true);
    GFileSystem::SetPermissions(target, GFileSystem::kCurrentProcess, true, false, true);
    return true;
  } catch (const GException& inError) {
    mError = inError.GetMessageText();
  }
  // What a failed copy left may be partial: it goes, so that the save action is never pointed at it.
  if (mOwns)
    delete mInstalled;
  mInstalled = nullptr;
  mOwns = false;
  return false;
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

void GRVXPresetInstaller::UpdateTable(Table& ioTable) {
  GArray<GString> names;
  GSendricorUtils::GetPluginSendricors(names);
  UpdateTable(ioTable, names,
              [](const GString& inName, GPathName& outPrinterFile, GSendricorUtils::ExtractionFolder& outFolder) {
                return GSendricorUtils::GetPrinterFile(inName, outPrinterFile, outFolder);
              });
}

void GRVXPresetInstaller::UpdateTable(Table& ioTable, const GArray<GString>& inNames,
                                      const PrinterFileSource& inSource) {
  GArray<GString> removals;
  GArray<GString> reusable;
  for (i32 slot = 0; slot < ioTable.mCapacity; ++slot) {
    if (!ioTable.IsUsed(slot))
      continue;
    const GString& key = ioTable.KeyAt(slot);
    const GRVXPresetInstaller* installer = ioTable.ValueAt(slot);
    if (installer == nullptr || key.IsEmpty() || Contains(inNames, key))
      continue;
    (installer->mAttempted ? removals : reusable).Append(key);
  }
  for (i32 index = 0; index < inNames.mCount; ++index) {
    const GString& name = inNames[index];
    GPathName printerFile;
    // Goes at the end of this name's turn, with everything extracted for it.
    GSendricorUtils::ExtractionFolder extraction;
    if (!GetPrinterFile(inSource, name, printerFile, extraction))
      continue;
    i32 slot = 0;
    if (ioTable.Find(name, slot) >= 0)
      continue;
    if (reusable.mCount > 0 && ioTable.Find(reusable[0], slot) >= 0) {
      // The installer never installed anything: it moves to the new name as it is. Its old entry goes at
      // once, so that the table never holds one installer twice.
      GRVXPresetInstaller* installer = ioTable.ValueAt(slot);
      ioTable.Remove(reusable[0]);
      reusable.RemoveAt(0);
      ioTable.Insert(name, installer);
      continue;
    }
    ioTable.Insert(name, new GRVXPresetInstaller(printerFile));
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

void GRVXPresetInstaller::MakeSettingsFolder(const GPathName& inFolder) {
  if (GFileSystem::IsFolder(inFolder))
    return;
  GPathName folder = GFileSystem::GetSpecialFolder(kUserAppSupportFolder);
  for (const char* element : kSettingsFolderElements) {
    folder.Append(GPathName(element));
    if (GFileSystem::IsFolder(folder))
      continue;
    // Made open to all, as every new folder is; the write right of group and others goes at once.
    GFileSystem::CreateFolder(folder);
    GFileSystem::SetPermissions(folder, GFileSystem::kGroup | GFileSystem::kOthers, true, false, true);
  }
}
