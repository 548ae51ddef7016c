// The process-wide string tables: registration of built-in texts and lookups by language.
#include "core/GStringTables.h"

#include <cstring>
#include <initializer_list>

#include "GStringTablesState.h"
#include "core/GASCIIEncoding.h"
#include "core/GArray.h"
#include "core/GBuffer.h"
#include "core/GBufferUtils.h"
#include "core/GMacRomanEncoding.h"
#include "core/GPlatformEncoding.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"
#include "core/GWinAnsiEncoding.h"

namespace {

// Null until Initialize and again after Terminate; every function here checks it, so calls outside
// that window do nothing, return null or give empty text.
GStringTablesState* sState = nullptr;

// Looks only at tables already in mTables and never triggers LoadLanguage, unlike FindTable.
GStringTable* FindRegistered(const GString& inLanguage) {
  if (sState == nullptr) {
    return nullptr;
  }
  return sState->mTables.Get(inLanguage);
}

// A null table or an ID that Find reports as absent (negative result) both give null, which lets
// callers chain it directly onto FindTable.
const GStringTableEntry* FindEntry(const GStringTable* inTable, u32 inID) {
  i32 slot;
  if (inTable == nullptr || inTable->Find(inID, slot) < 0) {
    return nullptr;
  }
  return &inTable->ValueAt(slot);
}

// Stores inText and inEncoding as the entry of inID, replacing one that is there. The text is copied once, into
// its slot: a new entry goes in with an empty text, which costs no copy.
void StoreText(GStringTable& ioTable, u32 inID, const GString& inText, GEncoding* inEncoding) {
  i32 slot;
  if (ioTable.Find(inID, slot) < 0) {
    ioTable.Insert(inID, GStringTableEntry{GString(), inEncoding});
    // The slot is looked up again after Insert because the slot from the failed Find is not used
    // as the new entry's position.
    ioTable.Find(inID, slot);
  }
  GStringTableEntry& entry = ioTable.ValueAt(slot);
  entry.mText = inText;
  entry.mEncoding = inEncoding;
}

// The entry of inID in "Neutral", the current table or "enUS", in this order.
const GStringTableEntry* FindInSearchOrder(u32 inID) {
  if (sState == nullptr) {
    return nullptr;
  }
  // Neutral comes first, so a Neutral entry overrides every language; "enUS" is last as the
  // fallback. A null table is skipped by FindEntry. For example, an ID present in both the current
  // table and "enUS" returns the current table's text.
  for (const GStringTable* table : {sState->mNeutralTable, sState->mCurrentTable, sState->mDefaultTable}) {
    if (const GStringTableEntry* entry = FindEntry(table, inID)) {
      return entry;
    }
  }
  return nullptr;
}

// A linear scan that keeps mLanguages and mLanguagesTried free of duplicates.
bool Contains(const GArray<GString>& inList, const GString& inValue) {
  for (i32 i = 0; i < inList.mCount; ++i) {
    if (inList[i] == inValue) {
      return true;
    }
  }
  return false;
}

}  // namespace

const GStringTablesState* GetStringTablesState() { return sState; }

// Calling it twice keeps the first state. The order matters: the default table goes through
// GetOrCreateTable, so "enUS" is listed in mLanguages. Neutral is inserted into mTables directly,
// so it is not. The current table starts as the default.
void GStringTables::Initialize() {
  if (sState != nullptr) {
    return;
  }
  sState = new GStringTablesState;
  sState->mDefaultTable = GetOrCreateTable(sState->mDefaultLanguage);
  // "Neutral" has a table but is not one of the languages.
  sState->mNeutralTable = new GStringTable;
  sState->mTables.Insert(sState->mNeutralLanguage, sState->mNeutralTable);
  sState->mCurrentTable = sState->mDefaultTable;
}

// After this, every lookup gives empty text until Initialize builds a fresh state.
void GStringTables::Terminate() {
  if (sState == nullptr) {
    return;
  }
  delete sState;
  sState = nullptr;
}

// The match is exact and byte for byte. The length check runs first, so a prefix such as "UTF8"
// does not match "UTF8Encoding". An empty or unknown name gives null.
GEncoding* GStringTables::GetEncodingByName(const GBuffer& inName) {
  struct Name {
    const char* mName;
    GEncoding* (*mGet)();
  };
  static const Name kNames[] = {
      {"WinAnsiEncoding", [] { return GWinAnsiEncoding::GetInstance(); }},
      {"MacRomanEncoding", [] { return GMacRomanEncoding::GetInstance(); }},
      {"UnicodeEncoding", [] { return GUnicodeEncoding::GetInstance(); }},
      {"ShiftJISEncoding", [] { return GPlatformEncoding::GetShiftJISEncoding(); }},
      {"UTF8Encoding", [] { return GUTF8Encoding::GetInstance(); }},
  };
  for (const Name& name : kNames) {
    const i32 length = static_cast<i32>(std::strlen(name.mName));
    if (inName.mLength == length && std::memcmp(inName.mData, name.mName, length) == 0) {
      return name.mGet();
    }
  }
  return nullptr;
}

void GStringTables::RegisterStrings(const GBuffer& inLanguage, const char* inEncodingName,
                                    const GStringTableItem* inRows, i32 inCount, bool inHexEncoded) {
  if (sState == nullptr) {
    return;
  }
  // A null encoding name leaves this buffer empty, which matches no entry in GetEncodingByName and
  // so yields a null encoding.
  GBuffer encodingName;
  if (inEncodingName != nullptr) {
    encodingName.SetReference(inEncodingName);
  }
  GEncoding* encoding = GetEncodingByName(encodingName);
  // The language name is read as ASCII.
  GStringTable* table = GetOrCreateTable(GString(inLanguage, GASCIIEncoding::GetInstance(), true));
  // Texts in an unknown encoding are read as ASCII, like the framework's other byte literals.
  GEncoding* textEncoding = encoding != nullptr ? encoding : GASCIIEncoding::GetInstance();
  // A row whose ID is kNextID takes the previous row's ID plus one. For example, rows {100, "a"},
  // {kNextID, "b"} and {kNextID, "c"} get 100, 101 and 102.
  u32 id = kNextID;
  for (i32 i = 0; i < inCount; ++i) {
    id = inRows[i].mID == kNextID ? id + 1 : inRows[i].mID;
    const char* text = inRows[i].mText != nullptr ? inRows[i].mText : "";
    GBuffer bytes;
    // Hex rows are decoded to raw bytes. Only plain rows get the newline conversion.
    if (inHexEncoded) {
      GBufferUtils::DecodeHexText(reinterpret_cast<const u8*>(text), static_cast<i32>(std::strlen(text)), bytes);
    } else {
      bytes = text;
      GBufferUtils::ConvertNewlines(bytes);
    }
    // AddStringIfAbsent means the first registration of an ID wins, and later rows or calls with
    // the same ID are dropped. The stored encoding is the named one and may be null, even though
    // the text itself was built with textEncoding.
    AddStringIfAbsent(table, id, GString(bytes, textEncoding, true), encoding);
  }
}

GStringTable* GStringTables::GetOrCreateTable(const GString& inLanguage) {
  if (sState == nullptr) {
    return nullptr;
  }
  if (GStringTable* table = FindRegistered(inLanguage)) {
    return table;
  }
  GStringTable* table = new GStringTable;
  // If Insert throws, the new table is deleted so it does not leak before the exception goes on.
  try {
    sState->mTables.Insert(inLanguage, table);
  } catch (...) {
    delete table;
    throw;
  }
  // Calling it for "Neutral" returns the table registered in Initialize, so Neutral never reaches
  // mLanguages.
  if (!Contains(sState->mLanguages, inLanguage)) {
    sState->mLanguages.Append(inLanguage);
  }
  return table;
}

// LoadLanguage runs at most once per language. The language is recorded in mLanguagesTried before
// the call, so a failed or throwing load is not retried. A nested FindTable for the same language
// during the load returns null instead of recursing.
GStringTable* GStringTables::FindTable(const GString& inLanguage) {
  if (GStringTable* table = FindRegistered(inLanguage)) {
    return table;
  }
  if (sState == nullptr || Contains(sState->mLanguagesTried, inLanguage)) {
    return nullptr;
  }
  sState->mLanguagesTried.Append(inLanguage);
  LoadLanguage(inLanguage);
  return FindRegistered(inLanguage);
}

// Keeps an existing entry, whereas SetString overwrites it.
void GStringTables::AddStringIfAbsent(GStringTable* ioTable, u32 inID, const GString& inText, GEncoding* inEncoding) {
  if (ioTable == nullptr || FindEntry(ioTable, inID) != nullptr) {
    return;
  }
  StoreText(*ioTable, inID, inText, inEncoding);
}

void GStringTables::SetString(GStringTable* ioTable, u32 inID, const GString& inText, GEncoding* inEncoding) {
  if (ioTable == nullptr) {
    return;
  }
  StoreText(*ioTable, inID, inText, inEncoding);
}

// Returns a reference into the table that holds the entry, or GString::kEmpty when no table in the
// search order has it.
const GString& GStringTables::GetString(u32 inID) {
  const GStringTableEntry* entry = FindInSearchOrder(inID);
  return entry != nullptr ? entry->mText : GString::kEmpty;
}

// Unlike GetString, this tells a missing ID apart from an entry whose text is empty. On a miss the
// output is cleared.
bool GStringTables::LookupString(u32 inID, GString& outText) {
  const GStringTableEntry* entry = FindInSearchOrder(inID);
  if (entry == nullptr) {
    outText.Clear();
    return false;
  }
  outText = entry->mText;
  return true;
}

// Searches only the named language's table, with no Neutral or "enUS" fallback, and may load that
// language first.
bool GStringTables::LookupStringForLanguage(const GString& inLanguage, u32 inID, GString& outText) {
  const GStringTableEntry* entry = FindEntry(FindTable(inLanguage), inID);
  if (entry == nullptr) {
    outText.Clear();
    return false;
  }
  outText = entry->mText;
  return true;
}

const GString& GStringTables::GetStringForLanguage(const GString& inLanguage, u32 inID) {
  const GStringTableEntry* entry = FindEntry(FindTable(inLanguage), inID);
  return entry != nullptr ? entry->mText : GString::kEmpty;
}

void GStringTables::GetCurrentLanguage(GString& outLanguage) {
  if (sState == nullptr) {
    outLanguage.Clear();
    return;
  }
  outLanguage = sState->mCurrentLanguage;
}

bool GStringTables::SetCurrentLanguage(const GString& inLanguage) {
  if (sState == nullptr) {
    return false;
  }
  const bool found = FindTable(inLanguage) != nullptr;
  // An unknown language falls back to the default. For example, "xxYY" with no table and a failed
  // load makes "enUS" current and returns false.
  sState->mCurrentLanguage = found ? inLanguage : sState->mDefaultLanguage;
  sState->mCurrentTable = FindRegistered(sState->mCurrentLanguage);
  return found;
}
