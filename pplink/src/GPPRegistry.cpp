// The Sendricor registry over the Printer Processor's shared preferences file.
#include "pplink/GPPRegistry.h"

#include "core/GBin2TextStream.h"
#include "core/GBufferedInStreamDecorator.h"
#include "core/GDictText.h"
#include "core/GFileSystem.h"
#include "core/GMemoryInStream.h"
#include "core/GPrefSharedFileModule.h"
#include "core/GSpecialFolderID.h"
#include "core/GUnicodeEncoding.h"

namespace {

using Dictionary = GHashMap<GBuffer, GString>;

const GBuffer& SectionKey() {
  static const GBuffer key(GPPRegistry::kSectionName);
  return key;
}

const GBuffer& ActorNameKey() {
  static const GBuffer key(GPPRegistry::kActorNameKey);
  return key;
}

const GString& TrueText() {
  static const GString text("true");
  return text;
}

// The value of inKey, or null when the dictionary lacks it.
const GString* FindValue(const Dictionary& inDict, const char* inKey) {
  i32 slot;
  if (inDict.Find(GBuffer(inKey), slot) < 0)
    return nullptr;
  return &inDict.ValueAt(slot);
}

// The entry's "ActorName", else its key as text.
GString EntryName(const GBuffer& inKey, const Dictionary& inDict) {
  if (const GString* actor = FindValue(inDict, GPPRegistry::kActorNameKey))
    return *actor;
  return GDictText::KeyToText(inKey);
}

bool Matches(const GBuffer& inKey, const Dictionary& inDict, const GString& inName) {
  if (GDictText::KeyToText(inKey) == inName)
    return true;
  const GString* actor = FindValue(inDict, GPPRegistry::kActorNameKey);
  return actor != nullptr && *actor == inName;
}

// The first entry of the section, in key order, that reads and matches inName: its key and dictionary.
bool FindMatch(GPrefSharedFileModule& inModule, const GString& inName, GBuffer& outKey, Dictionary& outDict) {
  GArray<GBuffer> keys;
  inModule.GetKeys(SectionKey(), keys);
  for (i32 index = 0; index < keys.mCount; ++index) {
    if (!GPPRegistry::ParseEntryText(outDict, inModule.GetValue(SectionKey(), keys[index])))
      continue;
    if (Matches(keys[index], outDict, inName)) {
      outKey = keys[index];
      return true;
    }
  }
  return false;
}

void ReadPath(const Dictionary& inDict, const char* inKey, GPathName& outPath) {
  const GString* text = FindValue(inDict, inKey);
  if (text == nullptr || text->IsEmpty()) {
    outPath.Clear();
    return;
  }
  outPath.SetString(*text);
}

void ReadText(const Dictionary& inDict, const char* inKey, GString& ioText) {
  if (const GString* text = FindValue(inDict, inKey))
    ioText = *text;
}

bool ReadFlag(const Dictionary& inDict, const char* inKey, bool inMissing) {
  const GString* text = FindValue(inDict, inKey);
  return text == nullptr ? inMissing : *text == TrueText();
}

void WriteFlag(Dictionary& ioDict, const char* inKey, bool inValue) {
  ioDict.Insert(GBuffer(inKey), GString(inValue ? "true" : "false"));
}

}  // namespace

GPPRegistryEntry::GPPRegistryEntry() : IsVirtualPrinter(false), IsPlugin(false), IsActive(true) {}

GPPRegistry::GPPRegistry() : mModule(nullptr) {
  GPathName path;
  PrepareFolder(false, path);
  mModule = new GPrefSharedFileModule(path, GUnicodeEncoding::GetInstance());
}

GPPRegistry::~GPPRegistry() { delete mModule; }

bool GPPRegistry::IsReadWhole() const { return mModule->IsLoadedWhole(); }

void GPPRegistry::PrepareFolder(bool inCreateFile, GPathName& outPath) {
  GetPrefsFilePath(outPath);
  GFileSystem::CreateOwnerOnlyFolder(GFileSystem::GetSpecialFolder(kUserVorlundPrefsFolder));
  GFileSystem::CreateOwnerOnlyFolder(outPath.GetParent());
  GPathName lock = outPath;
  lock.SetExtension(lock.GetExtension() + GString("lock"));
  GFileSystem::CheckOwnItem(lock);
  if (inCreateFile)
    GFileSystem::CreateOwnerOnlyFile(outPath);
  else
    GFileSystem::CheckOwnItem(outPath);
}

void GPPRegistry::GetPrefsFilePath(GPathName& outPath) {
  outPath = GFileSystem::GetSpecialFolder(kUserVorlundPrefsFolder);
  outPath.AppendString(GString(kFolderName));
  outPath.AppendString(GString(kFileName));
}

bool GPPRegistry::ParseEntryText(GHashMap<GBuffer, GString>& outDict, const GString& inText) {
  GEncoding* unicode = GUnicodeEncoding::GetInstance();
  const GBuffer bytes = inText.GetBytes(unicode);
  GMemoryInStream memory(&bytes);
  GBufferedInStreamDecorator buffered(&memory, 1024);
  GBin2TextStream text(&buffered, unicode);
  return GDictText::Read(outDict, text);
}

bool GPPRegistry::GetEntryNames(GArray<GString>& outNames) {
  outNames.RemoveAll();
  GArray<GBuffer> keys;
  mModule->GetKeys(SectionKey(), keys);
  Dictionary dict;
  for (i32 index = 0; index < keys.mCount; ++index)
    if (ParseEntryText(dict, mModule->GetValue(SectionKey(), keys[index])))
      outNames.Append(EntryName(keys[index], dict));
  return keys.mCount > 0;
}

bool GPPRegistry::FindEntry(const GString& inName, GPPRegistryEntry& outEntry) {
  GBuffer key;
  Dictionary dict;
  if (!FindMatch(*mModule, inName, key, dict))
    return false;
  ReadPath(dict, "ApplicationPath", outEntry.ApplicationPath);
  ReadPath(dict, "ContextFilePath", outEntry.ContextFilePath);
  outEntry.IsVirtualPrinter = ReadFlag(dict, "IsVirtualPrinter", false);
  outEntry.IsPlugin = ReadFlag(dict, "IsPlugin", false);
  ReadText(dict, "PDFSettings", outEntry.PDFSettings);
  ReadText(dict, "SendricorName", outEntry.SendricorName);
  ReadPath(dict, "SendricorIconPath", outEntry.SendricorIconPath);
  outEntry.IsActive = ReadFlag(dict, "IsActive", true);
  return true;
}

bool GPPRegistry::UpdateEntry(const GString& inName, const GPPRegistryEntry& inEntry) {
  // The change is made to the file as it is under the exclusive lock, not to the copy read at construction.
  return mModule->Update([&]() {
    GBuffer key;
    Dictionary dict;
    if (!FindMatch(*mModule, inName, key, dict))
      return false;
    dict.Insert(ActorNameKey(), inName);
    dict.Insert(GBuffer("ApplicationPath"), inEntry.ApplicationPath.GetString());
    dict.Insert(GBuffer("ContextFilePath"), inEntry.ContextFilePath.GetString());
    WriteFlag(dict, "IsVirtualPrinter", inEntry.IsVirtualPrinter);
    WriteFlag(dict, "IsPlugin", inEntry.IsPlugin);
    dict.Insert(GBuffer("PDFSettings"), inEntry.PDFSettings);
    dict.Insert(GBuffer("SendricorName"), inEntry.SendricorName);
    dict.Insert(GBuffer("SendricorIconPath"), inEntry.SendricorIconPath.GetString());
    WriteFlag(dict, "IsActive", inEntry.IsActive);
    GString text;
    GDictText::WriteToString(dict, text);
    mModule->SetValue(SectionKey(), key, text);
    return true;
  });
}
