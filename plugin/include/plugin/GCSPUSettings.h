// GCSPUSettings: what the export dialog remembers between runs, in the plug-in's preferences file.
#pragma once

#include "core/GArray.h"
#include "core/GBuffer.h"
#include "core/GString.h"

// Static operations over the preferences registry: the Sendricor chosen last ("DIRoziveUI" /
// "LastSelectedPDFSetting") and, in a section named by each Sendricor's settings id, whether "Include File
// Package" was checked ("IncludeFilePackageChecked"). Reads look in every registered module; writes go to the
// plug-in's module at the default level (-3) and are dropped while none stands there. Sendricors that share a
// settings id share its entry. No lock: the host's main thread only.
class GCSPUSettings {
public:
  static const GBuffer kUISection;
  static const GBuffer kLastSelectedPDFSettingKey;
  static const GBuffer kIncludeFilePackageCheckedKey;

  GCSPUSettings() = delete;

  // The registry name of the Sendricor chosen last; empty when none was.
  static void GetLastSelectedPDFSetting(GString& outName);
  static void SetLastSelectedPDFSetting(const GString& inName);

  // Whether any module holds the flag of the settings id (its text in UTF-8 names the section).
  static bool HasIncludeFilePackageChecked(const GString& inSettingsID);
  // The flag of the settings id; false when absent.
  static bool GetIncludeFilePackageChecked(const GString& inSettingsID);
  static void SetIncludeFilePackageChecked(const GString& inSettingsID, bool inChecked);

  // PurgeStaleEntries with the settings ids of the plug-in Sendricors of the registry
  // (GSendricorUtils::GetPluginSettingsIDs); a Sendricor whose id cannot be found keeps nothing alive. Nothing is
  // removed when the registry could not be read whole; a missing registry file lists no Sendricor.
  static void PurgeStaleEntries();
  // Removes, at the default level, every section that holds "IncludeFilePackageChecked" and whose name equals
  // none of inLiveIDs byte for byte (the UTF-8 settings ids of the Sendricors still offered to the plug-in).
  // Sections without that key are never touched.
  static void PurgeStaleEntries(const GArray<GBuffer>& inLiveIDs);
};
