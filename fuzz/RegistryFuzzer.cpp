// Fuzz target: the Printer Processor's registry file as that program (or anybody) may have written it: its entries
// listed, looked up and one of them rewritten. Every listed name finds its entry; an update of a file read whole
// keeps every other section, key and value as it was read and gives back the entry written, and a file not read
// whole is refused (40056) and left byte for byte as it was.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/GArray.h"
#include "core/GConsumeError.h"
#include "core/GDictText.h"
#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GFileSystem.h"
#include "core/GHashMap.h"
#include "core/GPathName.h"
#include "core/GPrefSharedFileModule.h"
#include "core/GSpecialFolderID.h"
#include "core/GString.h"
#include "core/GUTF8Encoding.h"
#include "pplink/GPPRegistry.h"

namespace {

const char* const kEntryKeys[] = {"ActorName",   "ApplicationPath", "ContextFilePath",   "IsVirtualPrinter", "IsPlugin",
                                  "PDFSettings", "SendricorName",   "SendricorIconPath", "IsActive"};

// A path as it reads back once written: its text's line ends one CR.
GPathName PathAsReadBack(const GPathName& inPath) {
  GPathName path;
  path.SetString(fuzz::FromUnits(fuzz::AsReadBack(inPath.GetString())));
  return path;
}

// Whether inBack is what inWritten reads back as: texts and paths with their line ends as one CR.
bool SameEntry(const GPPRegistryEntry& inWritten, const GPPRegistryEntry& inBack) {
  return PathAsReadBack(inWritten.ApplicationPath) == inBack.ApplicationPath &&
         PathAsReadBack(inWritten.ContextFilePath) == inBack.ContextFilePath &&
         inWritten.IsVirtualPrinter == inBack.IsVirtualPrinter && inWritten.IsPlugin == inBack.IsPlugin &&
         fuzz::AsReadBack(inWritten.PDFSettings) == fuzz::Units(inBack.PDFSettings) &&
         fuzz::AsReadBack(inWritten.SendricorName) == fuzz::Units(inBack.SendricorName) &&
         PathAsReadBack(inWritten.SendricorIconPath) == inBack.SendricorIconPath &&
         inWritten.IsActive == inBack.IsActive;
}

// Every section, key and value of the file as the registry's module reads it.
struct Snapshot {
  fuzz::Sections mSections;
  GArray<GBuffer> mRegistryKeys;  // the registry section's keys in the module's order
  bool mWhole = false;
};

Snapshot Read(const GPathName& inPath) {
  Snapshot snapshot;
  GPrefSharedFileModule module(inPath, nullptr);
  snapshot.mWhole = module.IsLoadedWhole();
  GArray<GBuffer> sections;
  module.GetSections(sections);
  for (i32 i = 0; i < sections.mCount; ++i) {
    fuzz::Dictionary pairs;
    module.GetSection(sections[i], pairs);
    snapshot.mSections.Insert(sections[i], pairs);
  }
  module.GetKeys(GBuffer(GPPRegistry::kSectionName), snapshot.mRegistryKeys);
  return snapshot;
}

const fuzz::Dictionary* FindSection(const fuzz::Sections& inSections, const char* inName) {
  i32 slot;
  return inSections.Find(GBuffer(inName), slot) < 0 ? nullptr : &inSections.ValueAt(slot);
}

// The key of the first entry, in key order, that reads and matches inName (as the registry matches), or empty.
GBuffer MatchedKey(const Snapshot& inSnapshot, const GString& inName) {
  const fuzz::Dictionary* registry = FindSection(inSnapshot.mSections, GPPRegistry::kSectionName);
  for (i32 i = 0; registry != nullptr && i < inSnapshot.mRegistryKeys.mCount; ++i) {
    const GBuffer& key = inSnapshot.mRegistryKeys[i];
    fuzz::Dictionary entry;
    i32 slot;
    registry->Find(key, slot);
    if (!GPPRegistry::ParseEntryText(entry, registry->ValueAt(slot)))
      continue;
    i32 actor;
    if (GDictText::KeyToText(key) == inName ||
        (entry.Find(GBuffer(GPPRegistry::kActorNameKey), actor) >= 0 && entry.ValueAt(actor) == inName))
      return key;
  }
  return GBuffer();
}

// The dictionary without the keys the update writes.
fuzz::Dictionary WithoutEntryKeys(const fuzz::Dictionary& inEntry) {
  fuzz::Dictionary rest = inEntry;
  for (const char* key : kEntryKeys)
    rest.Remove(GBuffer(key));
  return rest;
}

// What the update kept: every section and key as it was, the rewritten entry's other keys as they were.
void CheckKept(const Snapshot& inBefore, const Snapshot& inAfter, const GBuffer& inKey) {
  fuzz::Sections before = inBefore.mSections;
  fuzz::Sections after = inAfter.mSections;
  i32 slot;
  if (before.Find(GBuffer(GPPRegistry::kSectionName), slot) >= 0)
    before.ValueAt(slot).Remove(inKey);
  fuzz::Dictionary written;
  if (after.Find(GBuffer(GPPRegistry::kSectionName), slot) >= 0) {
    fuzz::Dictionary& section = after.ValueAt(slot);
    const GBuffer keyBack = fuzz::KeyAsReadBack(inKey);
    i32 entry;
    fuzz::Require(section.Find(keyBack, entry) >= 0, "the rewritten entry is in the file");
    fuzz::Require(GPPRegistry::ParseEntryText(written, section.ValueAt(entry)), "the rewritten entry reads");
    section.Remove(keyBack);
  }
  fuzz::RequireSame(fuzz::CompareSections(before, after), "the update keeps what it does not rewrite");
  const fuzz::Dictionary* registry = FindSection(inBefore.mSections, GPPRegistry::kSectionName);
  registry->Find(inKey, slot);
  fuzz::Dictionary old;
  GPPRegistry::ParseEntryText(old, registry->ValueAt(slot));
  fuzz::RequireSame(fuzz::CompareDictionaries(WithoutEntryKeys(old), WithoutEntryKeys(written)),
                    "the update keeps the entry's other keys");
}

void UpdateOne(const std::string& inFile, const GString& inName, uint8_t inFlags) {
  const GPathName path(inFile.c_str());
  const Snapshot before = Read(path);
  const std::string bytes = fuzz::ReadScratchFile(inFile);
  GPPRegistry registry;
  fuzz::Require(registry.IsReadWhole() == before.mWhole, "the registry and its module agree on a whole read");
  GPPRegistryEntry entry;
  fuzz::Require(registry.FindEntry(inName, entry), "a listed name finds its entry");
  entry.IsPlugin = (inFlags & 2) != 0;
  entry.IsActive = (inFlags & 4) != 0;
  if (!before.mWhole) {
    try {
      registry.UpdateEntry(inName, entry);
      fuzz::Require(false, "an update of a file not read whole is refused");
    } catch (const GException& e) {
      fuzz::Require(e.GetCode() == GError::kBadlyStructuredData, "the refusal is 40056");
    }
    fuzz::Require(fuzz::ReadScratchFile(inFile) == bytes, "a refused update leaves the file as it was");
    return;
  }
  const GBuffer key = MatchedKey(before, inName);
  fuzz::Require(registry.UpdateEntry(inName, entry), "the update of a listed name rewrites its entry");
  const Snapshot after = Read(path);
  fuzz::Require(after.mWhole, "the file the update wrote reads whole");
  CheckKept(before, after, key);
  GPPRegistry again;
  GPPRegistryEntry back;
  fuzz::Require(again.FindEntry(fuzz::FromUnits(fuzz::AsReadBack(inName)), back),
                "the rewritten entry is found by its name");
  fuzz::Require(SameEntry(entry, back), "the rewritten entry gives back what was written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  fuzz::StartFramework();
  static const std::string sPrefs = [] {
    const std::string folder = fuzz::ScratchFolder() + "/Vorlund Prefs Folder";
    mkdir(folder.c_str(), 0700);
    mkdir((folder + "/" + GPPRegistry::kFolderName).c_str(), 0700);
    GFileSystem::SetSpecialFolder(kUserVorlundPrefsFolder, GPathName(folder.c_str()));
    return folder;
  }();
  fuzz::InputReader input(inData, inSize);
  const uint8_t flags = input.Byte();
  const GBuffer file = input.Rest();
  const std::string registryFile = fuzz::WriteScratchFile(
      std::string("Vorlund Prefs Folder/") + GPPRegistry::kFolderName + "/" + GPPRegistry::kFileName, file.mData,
      static_cast<size_t>(file.mLength));
  GConsumeError("a numbered error is this input's sound rejection", [&] {
    GHashMap<GBuffer, GString> dictionary;
    GPPRegistry::ParseEntryText(dictionary, GString(file, GUTF8Encoding::GetInstance(), true));

    GArray<GString> names;
    {
      GPPRegistry registry;
      registry.GetEntryNames(names);
      for (i32 i = 0; i < names.mCount; ++i) {
        GPPRegistryEntry entry;
        fuzz::Require(registry.FindEntry(names[i], entry), "a listed name finds its entry");
      }
    }
    if ((flags & 1) != 0 && names.mCount > 0)
      UpdateOne(registryFile, names[(flags >> 3) % names.mCount], flags);
  });
  return 0;
}
