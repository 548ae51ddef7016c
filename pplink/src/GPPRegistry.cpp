// The Sendricor registry over the Printer Processor's shared preferences file.
#include "pplink/GPPRegistry.h"

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/GBin2TextStream.h"
#include "core/GBufferedInStreamDecorator.h"
#include "core/GDictText.h"
#include "core/GFileStamp.h"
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

// A text as its UTF-16 units, the form in which the registry's last read keeps texts (nothing of the framework
// outlives its stop there).
std::u16string UnitsOf(const GString& inText) {
  const GBuffer units = inText.GetBytes(GUnicodeEncoding::GetInstance());
  if (units.mData == nullptr || units.mLength <= 1)
    return std::u16string();
  std::u16string text(static_cast<size_t>(units.mLength) / 2, u'\0');
  std::memcpy(text.data(), units.mData, text.size() * 2);
  return text;
}

GString TextOf(const std::u16string& inUnits) {
  return GString(inUnits.data(), static_cast<i32>(inUnits.size() * 2), GUnicodeEncoding::GetInstance(), true);
}

u32 sReads = 0;

}  // namespace

// What one read of the registry file found: every key of the section with its entry text, in the module's key
// order, and for the entries that read the name each is listed under and where each name that matches leads.
struct GPPRegistrySnapshot {
  struct Entry {
    std::string mKey;      // the key's bytes
    std::u16string mText;  // the entry text
    bool mReads = false;   // whether the text reads as a dictionary
    std::u16string mName;  // the entry's name, when it reads
  };

  std::u16string mPath;
  GFileStamp mStamp;
  // Whether the stamp proves that a file with the same stamp is as this read found it.
  bool mReusable = false;
  bool mWhole = true;
  std::vector<Entry> mEntries;
  // The first entry that reads with the key, and with the "ActorName", of a name.
  std::unordered_map<std::u16string, size_t> mByKey;
  std::unordered_map<std::u16string, size_t> mByActor;

  // The entry that inName finds (the first in key order that reads and matches); null when none.
  const Entry* Find(const GString& inName) const {
    const std::u16string name = UnitsOf(inName);
    const auto key = mByKey.find(name);
    const auto actor = mByActor.find(name);
    size_t found = mEntries.size();
    if (key != mByKey.end())
      found = key->second;
    if (actor != mByActor.end() && actor->second < found)
      found = actor->second;
    return found < mEntries.size() ? &mEntries[found] : nullptr;
  }
};

namespace {

std::mutex sLastReadMutex;
std::shared_ptr<const GPPRegistrySnapshot> sLastRead;

// Reads the file at inPath, whose stamp before the read was inStamp (a write in between only makes the stamp
// differ from the file's next one, so the file is read again then).
std::shared_ptr<const GPPRegistrySnapshot> Read(const GPathName& inPath, const GFileStamp& inStamp, bool inStamped) {
  auto snapshot = std::make_shared<GPPRegistrySnapshot>();
  snapshot->mPath = UnitsOf(inPath.GetPathString());
  snapshot->mStamp = inStamp;
  {
    GPrefSharedFileModule module(inPath, GUnicodeEncoding::GetInstance());
    ++sReads;
    snapshot->mWhole = module.IsLoadedWhole();
    GArray<GBuffer> keys;
    module.GetKeys(SectionKey(), keys);
    Dictionary dict;
    for (i32 index = 0; index < keys.mCount; ++index) {
      GPPRegistrySnapshot::Entry entry;
      const GBuffer& key = keys[index];
      entry.mKey.assign(reinterpret_cast<const char*>(key.mData), static_cast<size_t>(key.mLength));
      const GString& text = module.GetValue(SectionKey(), key);
      entry.mText = UnitsOf(text);
      entry.mReads = GPPRegistry::ParseEntryText(dict, text);
      if (entry.mReads) {
        entry.mName = UnitsOf(EntryName(key, dict));
        const size_t place = snapshot->mEntries.size();
        snapshot->mByKey.emplace(UnitsOf(GDictText::KeyToText(key)), place);
        if (const GString* actor = FindValue(dict, GPPRegistry::kActorNameKey))
          snapshot->mByActor.emplace(UnitsOf(*actor), place);
      }
      snapshot->mEntries.push_back(std::move(entry));
    }
  }
  snapshot->mReusable = inStamped && !inStamp.IsTooRecent();
  return snapshot;
}

}  // namespace

GPPRegistryEntry::GPPRegistryEntry() : IsVirtualPrinter(false), IsPlugin(false), IsActive(true) {}

GPPRegistry::GPPRegistry() {
  GPathName path;
  PrepareFolder(false, path);
  GFileStamp stamp;
  const bool stamped = GFileStamp::Take(path, stamp);
  const std::u16string pathText = UnitsOf(path.GetPathString());
  {
    const std::lock_guard<std::mutex> hold(sLastReadMutex);
    if (stamped && sLastRead != nullptr && sLastRead->mReusable && sLastRead->mPath == pathText &&
        sLastRead->mStamp == stamp) {
      mSnapshot = sLastRead;
      return;
    }
  }
  mSnapshot = Read(path, stamp, stamped);
  const std::lock_guard<std::mutex> hold(sLastReadMutex);
  sLastRead = mSnapshot;
}

GPPRegistry::~GPPRegistry() = default;

bool GPPRegistry::IsReadWhole() const { return mSnapshot->mWhole; }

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
  for (const GPPRegistrySnapshot::Entry& entry : mSnapshot->mEntries)
    if (entry.mReads)
      outNames.Append(TextOf(entry.mName));
  return !mSnapshot->mEntries.empty();
}

bool GPPRegistry::FindEntry(const GString& inName, GPPRegistryEntry& outEntry) {
  const GPPRegistrySnapshot::Entry* found = mSnapshot->Find(inName);
  Dictionary dict;
  if (found == nullptr || !ParseEntryText(dict, TextOf(found->mText)))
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
  GPathName path;
  PrepareFolder(false, path);
  GPrefSharedFileModule module(path, GUnicodeEncoding::GetInstance());
  ++sReads;
  // Whatever happens to the file now, the next registry reads it again.
  {
    const std::lock_guard<std::mutex> hold(sLastReadMutex);
    sLastRead.reset();
  }
  // The change is made to the file as it is under the exclusive lock, not to the copy read at construction.
  return module.Update([&]() {
    GBuffer key;
    Dictionary dict;
    if (!FindMatch(module, inName, key, dict))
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
    module.SetValue(SectionKey(), key, text);
    return true;
  });
}

u32 GPPRegistry::GetReadCountForTesting() { return sReads; }
