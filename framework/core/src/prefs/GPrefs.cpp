/*
 * A static registry that layers preference modules by level. Reads walk the modules from the
 * highest level down and take the first one that has the key. Those walks skip level kSharedLevel;
 * a section is read from, and by default written to, that level only when the PrefSharing section
 * of an unshared module maps the section's name to "true". Modules can be registered as owned, are
 * flushed together, and owned ones are deleted by Terminate.
 */
#include "core/GPrefs.h"

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <string>

#include "core/GASCIIEncoding.h"
#include "core/GException.h"
#include "core/GPrefModule.h"

namespace {

// One registry entry; mOwned makes Terminate, or a later registration at the same level, delete
// mModule.
struct Record {
  i32 mLevel;
  GPrefModule* mModule;
  bool mOwned;
};

// Sorted by descending level, at most one record per level. Made once and never freed, so that it outlives
// every static object that might still read preferences while the process ends.
GArray<Record>& Registry() {
  static GArray<Record>* registry = new GArray<Record>();
  return *registry;
}

// A section whose keys are section names; a "true" value marks that section as shared.
const GBuffer& SharingSection() {
  static const GBuffer section("PrefSharing");
  return section;
}

const GString& TrueText() {
  static const GString text("true");
  return text;
}

// The first module, level -2 skipped, that has the key; null when none has.
GPrefModule* FindUnsharedOwner(const GBuffer& inSection, const GBuffer& inKey) {
  GArray<Record>& registry = Registry();
  for (i32 index = 0; index < registry.mCount; ++index) {
    const Record& record = registry[index];
    if (record.mLevel != GPrefs::kSharedLevel && record.mModule->HasKey(inSection, inKey))
      return record.mModule;
  }
  return nullptr;
}

}  // namespace

GPrefModule* GPrefs::GetModuleAtLevel(i32 inLevel) {
  GArray<Record>& registry = Registry();
  // The descending order lets the search stop at the first lower level.
  for (i32 index = 0; index < registry.mCount && registry[index].mLevel >= inLevel; ++index)
    if (registry[index].mLevel == inLevel)
      return registry[index].mModule;
  return nullptr;
}

void GPrefs::RegisterModule(i32 inLevel, GPrefModule* inModule, bool inOwned) {
  GArray<Record>& registry = Registry();
  i32 index = 0;
  // If the level is not found, the loop leaves index at the first lower level, which is where an
  // insert keeps the order: with levels 5, 1, -2, registering 0 inserts at index 2.
  for (; index < registry.mCount && registry[index].mLevel >= inLevel; ++index) {
    Record& record = registry[index];
    if (record.mLevel != inLevel)
      continue;
    // Registering the module that stands here already only changes who owns it.
    if (record.mOwned && record.mModule != inModule)
      delete record.mModule;
    record.mModule = inModule;
    record.mOwned = inOwned;
    return;
  }
  // Capacity grows to 2 first and then doubles.
  if (registry.mCount == registry.mCapacity)
    registry.Reserve(registry.mCapacity == 0 ? 2 : 2 * registry.mCapacity);
  registry.Insert(index, Record{inLevel, inModule, inOwned});
}

void GPrefs::FlushAll() {
  GArray<Record>& registry = Registry();
  for (i32 index = 0; index < registry.mCount; ++index)
    registry[index].mModule->Flush();
}

// Every module is flushed and the first GException is kept; it stops later flushes. Owned modules
// are then deleted and the registry is emptied anyway, and the kept failure is rethrown only after
// that cleanup.
void GPrefs::Terminate() {
  GArray<Record>& registry = Registry();
  std::exception_ptr failure;
  try {
    for (i32 index = 0; index < registry.mCount; ++index)
      registry[index].mModule->Flush();
  } catch (const GException&) {
    failure = std::current_exception();
  }
  for (i32 index = 0; index < registry.mCount; ++index)
    if (registry[index].mOwned)
      delete registry[index].mModule;
  registry.RemoveAll();
  if (failure)
    std::rethrow_exception(failure);
}

bool GPrefs::IsSectionShared(const GBuffer& inSection) {
  // The sharing section itself is never shared, so its flags are always read from the unshared
  // modules.
  if (inSection == SharingSection())
    return false;
  // The highest unshared module that has a flag for this section decides, so a "false" there hides
  // a "true" at a lower level.
  GPrefModule* owner = FindUnsharedOwner(SharingSection(), inSection);
  return owner && owner->GetValue(SharingSection(), inSection) == TrueText();
}

const GString& GPrefs::GetString(const GBuffer& inSection, const GBuffer& inKey) {
  // A shared section is read only from the shared level, so values for it at other levels are not
  // seen.
  if (IsSectionShared(inSection))
    return GetValueAtLevel(kSharedLevel, inSection, inKey);
  GPrefModule* owner = FindUnsharedOwner(inSection, inKey);
  return owner ? owner->GetValue(inSection, inKey) : GString::kEmpty;
}

i32 GPrefs::GetInt(const GBuffer& inSection, const GBuffer& inKey) {
  // The text is taken as ASCII and parsed as decimal. Text with no leading number gives 0, and
  // "4294967297" keeps its low 32 bits, which gives 1.
  const std::string text = GetString(inSection, inKey).ToStdString(GASCIIEncoding::GetInstance());
  // strtoll reads as atol does but saturates instead of overflowing; the result is cut to 32 bits.
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<i32>(static_cast<u32>(static_cast<unsigned long long>(value)));
}

bool GPrefs::GetBool(const GBuffer& inSection, const GBuffer& inKey) {
  // Only the exact text "true" counts; "TRUE" or "1" read as false.
  return GetString(inSection, inKey) == TrueText();
}

bool GPrefs::GetBool(const GBuffer& inSection, const GBuffer& inKey, bool& outValue) {
  outValue = GetBool(inSection, inKey);
  return outValue;
}

// Unlike GetString, this checks every module, the shared level included.
bool GPrefs::HasKey(const GBuffer& inSection, const GBuffer& inKey) {
  GArray<Record>& registry = Registry();
  for (i32 index = 0; index < registry.mCount; ++index)
    if (registry[index].mModule->HasKey(inSection, inKey))
      return true;
  return false;
}

void GPrefs::SetString(i32 inLevel, const GBuffer& inSection, const GBuffer& inKey, const GString& inValue) {
  i32 level = inLevel;
  // Only redirected when a module stands at -2; otherwise the value stays where it was asked to go.
  if (level == kDefaultLevel && GetModuleAtLevel(kSharedLevel) && IsSectionShared(inSection))
    level = kSharedLevel;
  // Nothing is written when no module stands at the chosen level.
  if (GPrefModule* module = GetModuleAtLevel(level))
    module->SetValue(inSection, inKey, inValue);
}

void GPrefs::SetInt(i32 inLevel, const GBuffer& inSection, const GBuffer& inKey, i32 inValue) {
  SetString(inLevel, inSection, inKey, GString(inValue));
}

void GPrefs::SetBool(i32 inLevel, const GBuffer& inSection, const GBuffer& inKey, bool inValue) {
  // Stored as "true" or "false", the texts GetBool compares against.
  SetString(inLevel, inSection, inKey, GString(inValue ? "true" : "false"));
}

bool GPrefs::HasKeyAtLevel(i32 inLevel, const GBuffer& inSection, const GBuffer& inKey) {
  GPrefModule* module = GetModuleAtLevel(inLevel);
  return module && module->HasKey(inSection, inKey);
}

const GString& GPrefs::GetValueAtLevel(i32 inLevel, const GBuffer& inSection, const GBuffer& inKey) {
  GPrefModule* module = GetModuleAtLevel(inLevel);
  return module ? module->GetValue(inSection, inKey) : GString::kEmpty;
}

void GPrefs::GetSectionsAtLevel(i32 inLevel, GArray<GBuffer>& outSections) {
  if (GPrefModule* module = GetModuleAtLevel(inLevel))
    module->GetSections(outSections);
}

void GPrefs::RemoveKeyAtLevel(i32 inLevel, const GBuffer& inSection, const GBuffer& inKey) {
  if (GPrefModule* module = GetModuleAtLevel(inLevel))
    module->RemoveKey(inSection, inKey);
}

void GPrefs::RemoveSectionAtLevel(i32 inLevel, const GBuffer& inSection) {
  if (GPrefModule* module = GetModuleAtLevel(inLevel))
    module->RemoveSection(inSection);
}
