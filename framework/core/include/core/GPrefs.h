// GPrefs: the process-wide preferences registry.
#pragma once

#include "core/GArray.h"
#include "core/GBuffer.h"
#include "core/GString.h"
#include "core/GTypes.h"

class GPathName;
class GPrefModule;

// Preference modules registered at integer levels, at most one per level. A read asks the modules from the
// highest level down and takes the first that has the key; level -2 (the shared level) is skipped, except
// that a section marked shared (its name set to "true" in section "PrefSharing") is answered by the level -2
// module alone. A write goes to the module at exactly the given level; a write at -3 (the default level) to
// a shared section goes to -2 when a module stands there. A level without a module reads as empty and takes
// no writes. Writes change memory only; files are written by FlushAll, a module's own Flush, or Terminate.
// No lock: the host's main thread only.
class GPrefs {
public:
  static constexpr i32 kDefaultLevel = -3;
  static constexpr i32 kSharedLevel = -2;

  // Registers inModule at inLevel, replacing the module there (deleted when the registry owned it; the
  // module already registered there is kept and only takes the new owned flag).
  static void RegisterModule(i32 inLevel, GPrefModule* inModule, bool inOwned);
  // Flush of every module, highest level first; an exception stops the loop and passes on.
  static void FlushAll();
  // Flushes every module, deletes the owned ones and empties the registry. A GException of a flush stops the
  // flushing; the clean-up still runs and the exception is then thrown again.
  static void Terminate();

  static const GString& GetString(const GBuffer& inSection, const GBuffer& inKey);
  // The value read as the C library's atol reads it, cut to 32 bits without overflow; 0 when missing.
  static i32 GetInt(const GBuffer& inSection, const GBuffer& inKey);
  // True only for a value equal to "true".
  static bool GetBool(const GBuffer& inSection, const GBuffer& inKey);
  static bool GetBool(const GBuffer& inSection, const GBuffer& inKey, bool& outValue);
  static GPathName GetPathName(const GBuffer& inSection, const GBuffer& inKey);
  static void ReadPathName(const GBuffer& inSection, const GBuffer& inKey, GPathName& outPath);
  // Whether any module has the key, level -2 included, sharing aside.
  static bool HasKey(const GBuffer& inSection, const GBuffer& inKey);
  static bool IsSectionShared(const GBuffer& inSection);

  static void SetString(i32 inLevel, const GBuffer& inSection, const GBuffer& inKey, const GString& inValue);
  static void SetInt(i32 inLevel, const GBuffer& inSection, const GBuffer& inKey, i32 inValue);
  static void SetBool(i32 inLevel, const GBuffer& inSection, const GBuffer& inKey, bool inValue);
  static void SetPathName(i32 inLevel, const GBuffer& inSection, const GBuffer& inKey, const GPathName& inPath);

  static bool HasKeyAtLevel(i32 inLevel, const GBuffer& inSection, const GBuffer& inKey);
  static const GString& GetValueAtLevel(i32 inLevel, const GBuffer& inSection, const GBuffer& inKey);
  static void GetSectionsAtLevel(i32 inLevel, GArray<GBuffer>& outSections);
  static void RemoveKeyAtLevel(i32 inLevel, const GBuffer& inSection, const GBuffer& inKey);
  static void RemoveSectionAtLevel(i32 inLevel, const GBuffer& inSection);

private:
  // The module registered at exactly inLevel, or null.
  static GPrefModule* GetModuleAtLevel(i32 inLevel);
};
