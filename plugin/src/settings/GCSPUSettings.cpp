// GCSPUSettings: the export dialog's remembered choices and the purge of Sendricors that are gone.
#include "plugin/GCSPUSettings.h"

#include <string>

#include "core/GHashMap.h"
#include "core/GPrefs.h"
#include "core/GUTF8Text.h"
#include "plugin/GSendricorUtils.h"

namespace {

// The settings ID as the bytes of its UTF-8 form, used as a section name: the setters and the
// purge both name sections this way, so a live ID matches its section byte for byte.
GBuffer SectionOf(const GString& inSettingsID) {
  const std::string bytes = GUTF8Text::ToUtf8(inSettingsID);
  return GBuffer(bytes.data(), static_cast<i32>(bytes.size()));
}

}  // namespace

const GBuffer GCSPUSettings::kUISection("DIRoziveUI");
const GBuffer GCSPUSettings::kLastSelectedPDFSettingKey("LastSelectedPDFSetting");
const GBuffer GCSPUSettings::kIncludeFilePackageCheckedKey("IncludeFilePackageChecked");

// Read without a level, while the setter writes at the default level, so a value from another
// level can be returned here.
void GCSPUSettings::GetLastSelectedPDFSetting(GString& outName) {
  outName = GPrefs::GetString(kUISection, kLastSelectedPDFSettingKey);
}

void GCSPUSettings::SetLastSelectedPDFSetting(const GString& inName) {
  GPrefs::SetString(GPrefs::kDefaultLevel, kUISection, kLastSelectedPDFSettingKey, inName);
}

// Tells a stored choice from none at all, which the getter below cannot, since it returns a bool
// either way.
bool GCSPUSettings::HasIncludeFilePackageChecked(const GString& inSettingsID) {
  return GPrefs::HasKey(SectionOf(inSettingsID), kIncludeFilePackageCheckedKey);
}

bool GCSPUSettings::GetIncludeFilePackageChecked(const GString& inSettingsID) {
  return GPrefs::GetBool(SectionOf(inSettingsID), kIncludeFilePackageCheckedKey);
}

void GCSPUSettings::SetIncludeFilePackageChecked(const GString& inSettingsID, bool inChecked) {
  GPrefs::SetBool(GPrefs::kDefaultLevel, SectionOf(inSettingsID), kIncludeFilePackageCheckedKey, inChecked);
}

void GCSPUSettings::PurgeStaleEntries() {
  // Only a registry that was read tells which Sendricors are gone: a failed read must not cost the settings.
  GArray<GString> found;
  if (!GSendricorUtils::GetPluginSettingsIDs(found))
    return;
  // The registry's IDs become section names exactly as the setters make them; otherwise a live
  // Sendricor's section would not be found and would be removed.
  GArray<GBuffer> ids;
  for (i32 index = 0; index < found.mCount; ++index)
    ids.Append(SectionOf(found[index]));
  PurgeStaleEntries(ids);
}

// Only sections holding the IncludeFilePackageChecked key count as per-Sendricor sections; any
// other section is never touched. An empty inLiveIDs removes every such section, so with live IDs
// "A" and "B", the sections "A", "B" and "C" keep "A" and "B".
void GCSPUSettings::PurgeStaleEntries(const GArray<GBuffer>& inLiveIDs) {
  GHashMap<GBuffer, bool> live;
  for (i32 index = 0; index < inLiveIDs.mCount; ++index)
    live.Insert(inLiveIDs[index], true);
  GArray<GBuffer> sections;
  GPrefs::GetSectionsAtLevel(GPrefs::kDefaultLevel, sections);
  for (i32 index = 0; index < sections.mCount; ++index) {
    const GBuffer& section = sections[index];
    if (!GPrefs::HasKeyAtLevel(GPrefs::kDefaultLevel, section, kIncludeFilePackageCheckedKey))
      continue;
    i32 slot = 0;
    // A negative result means the section is not in the live set; the slot is not used.
    if (live.Find(section, slot) < 0)
      GPrefs::RemoveSectionAtLevel(GPrefs::kDefaultLevel, section);
  }
}
