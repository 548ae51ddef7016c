// GUnicodeEncoding: host-order UTF-16, the glyph-name tables and the direct single-byte conversions.
#include "core/GUnicodeEncoding.h"

#include <cstring>

#include "ASCIITable.h"
#include "GEncodingInstance.h"
#include "GGlyphTables.h"
#include "GSingleByteTables.h"
#include "UnitBlocks.h"
#include "core/GArray.h"
#include "core/GBuffer.h"
#include "core/GCharCode.h"
#include "core/GCustomEncoding.h"
#include "core/GHashMap.h"
#include "core/GPlatformEncoding.h"

namespace {

GEncodingInstance sInstance;
const GBuffer kName = GBorrowedText("UnicodeEncoding");

// A single-byte table for the direct conversions: the code-to-Unicode values, the reverse map of the
// units below 256 (0 = no code) and the longest run of units below 128 that map to their own value.
struct ByteTable {
  const u16* toUnicode;
  u8 reverse[256];
  UnitBlocks::Range plain;
};

// A UTF-16 unit as a map key. The units of the glyph list come in dense runs; hashed to their own values
// they would pile up into probe runs of hundreds of slots modulo the table size, so they are mixed first.
struct UnitKey {
  u32 value;
  bool operator==(const UnitKey& inOther) const { return value == inOther.value; }
  u32 Hash() const { return value * 0x9E3779B1u; }
};

// The process-wide glyph tables. A unit is in exactly one of the two code maps. Names are borrowed from
// the static glyph list.
struct GlyphTables {
  GHashMap<GBuffer, u16> names;
  GHashMap<UnitKey, GBuffer> singleNames;
  GHashMap<UnitKey, GArray<GBuffer>*, true> severalNames;
  GHashMap<UnitKey, u16> fallbacks;
};

GlyphTables* sTables = nullptr;
// The reverse maps are plain static data: built with the glyph tables, nothing to free.
ByteTable sMacRoman = {GSingleByteTables::kMacRomanToUnicode, {}, {1, -1}};
ByteTable sWinAnsi = {GSingleByteTables::kWinAnsiToUnicode, {}, {1, -1}};
ByteTable sPDFDoc = {GSingleByteTables::kPDFDocToUnicode, {}, {1, -1}};

// True when inName should come before inOther among the names of one unit.
bool Beats(const GBuffer& inName, const GBuffer& inOther) {
  const bool dingbat = GUnicodeEncoding::IsDingbatName(inName);
  const bool otherDingbat = GUnicodeEncoding::IsDingbatName(inOther);
  if (dingbat != otherDingbat)
    return otherDingbat;
  return inName.mLength < inOther.mLength;
}

void AddGlyph(GlyphTables& ioTables, u16 inUnit, const GBuffer& inName) {
  ioTables.names.Insert(inName, inUnit);
  const UnitKey key{inUnit};
  i32 slot;
  if (ioTables.severalNames.Find(key, slot) >= 0) {
    GArray<GBuffer>& list = *ioTables.severalNames.ValueAt(slot);
    list.Insert(Beats(inName, list[0]) ? 0 : list.mCount, inName);
    return;
  }
  if (ioTables.singleNames.Find(key, slot) < 0) {
    ioTables.singleNames.Insert(key, inName);
    return;
  }
  const GBuffer first = ioTables.singleNames.ValueAt(slot);
  auto* list = new GArray<GBuffer>();
  list->Reserve(2);
  const bool inFront = Beats(inName, first);
  list->Append(inFront ? inName : first);
  list->Append(inFront ? first : inName);
  ioTables.severalNames.Insert(key, list);
  ioTables.singleNames.Remove(key);
}

// The reverse map of a code table: each unit below 256 gets the first code that decodes to it. WinAnsi
// leaves the codes 127 to 159 to the search of the wider units.
void BuildReverse(ByteTable& ioTable, bool inWinAnsi) {
  const u16* toUnicode = ioTable.toUnicode;
  std::memset(ioTable.reverse, 0, sizeof(ioTable.reverse));
  for (u32 code = 1; code < 256; ++code) {
    if (inWinAnsi && code >= 127 && code < 160)
      continue;
    const u16 value = toUnicode[code];
    if (value >= 1 && value <= 255 && ioTable.reverse[value] == 0)
      ioTable.reverse[value] = static_cast<u8>(code);
  }
  // The code 0 stands for "no code", so the unit 0 never encodes as itself here.
  ioTable.plain =
      UnitBlocks::LongestRun([&ioTable](i32 inUnit) { return inUnit != 0 && ioTable.reverse[inUnit] == inUnit; });
}

u8 FindCode(const ByteTable& inTable, u16 inUnit, bool inWinAnsi) {
  if (inUnit < 256)
    return inTable.reverse[inUnit];
  if (inWinAnsi && inUnit == 0x2022)
    return 0x95;
  for (u32 code = 1; code < 256; ++code) {
    if (inTable.toUnicode[code] == inUnit)
      return static_cast<u8>(code);
  }
  return 0;
}

// Encodes whole units of inSource into one byte each; a unit without a code gives '@' and kLossy. The units of
// inPlain have the code of their own value.
template <class CodeOf>
u32 EncodeUnits(const GBuffer& inSource, GBuffer& outTarget, UnitBlocks::Range inPlain, CodeOf inCodeOf) {
  const i32 count = inSource.mData == nullptr ? 0 : inSource.mLength / 2;
  outTarget.SetLength(0);
  outTarget.Reserve(inSource.mLength / 2);
  if (count == 0)
    return GEncoding::kExact;
  outTarget.SetLength(count);
  u8* bytes = outTarget.GetWritableData();
  const bool exact = UnitBlocks::EncodeUnits(inSource.mData, count, bytes, inPlain,
                                             static_cast<u8>(GEncoding::GetReplacementChar()), [&](u16 inUnit) {
                                               const u8 code = inCodeOf(inUnit);
                                               return code == 0 ? -1 : static_cast<i32>(code);
                                             });
  return exact ? GEncoding::kExact : GEncoding::kLossy;
}

u32 EncodeDirect(const GBuffer& inSource, GBuffer& outTarget, const ByteTable& inTable, bool inWinAnsi) {
  return EncodeUnits(inSource, outTarget, inTable.plain,
                     [&](u16 inUnit) { return FindCode(inTable, inUnit, inWinAnsi); });
}

// The code of a name of the glyph list; -1 when it is none.
i32 FindUnit(const GBuffer& inName) {
  i32 slot;
  if (sTables == nullptr || sTables->names.Find(inName, slot) < 0)
    return -1;
  return sTables->names.ValueAt(slot);
}

}  // namespace

GUnicodeEncoding::GUnicodeEncoding() = default;

GUnicodeEncoding::~GUnicodeEncoding() = default;

GEncoding* GUnicodeEncoding::GetInstance() { return sInstance.Get(); }

void GUnicodeEncoding::SetInstance(GEncoding* inEncoding) { sInstance.Set(inEncoding); }

void GUnicodeEncoding::InitGlyphTables() {
  FreeGlyphTables();
  auto* tables = new GlyphTables();
  for (const GGlyphTables::GlyphRow& row : GGlyphTables::kGlyphList) {
    GBuffer name;
    name.SetReference(row.name);
    AddGlyph(*tables, row.unit, name);
  }
  for (const u16* pair = GGlyphTables::kFallbackPairs[0]; pair[0] != 0; pair += 2)
    tables->fallbacks.Insert(UnitKey{pair[0]}, pair[1]);
  BuildReverse(sMacRoman, false);
  BuildReverse(sWinAnsi, true);
  BuildReverse(sPDFDoc, false);
  sTables = tables;
}

void GUnicodeEncoding::FreeGlyphTables() {
  delete sTables;
  sTables = nullptr;
}

bool GUnicodeEncoding::IsDingbatName(const GBuffer& inName) {
  const i32 length = inName.mData == nullptr ? 0 : inName.mLength;
  if (length < 2 || inName.mData[0] != 'a')
    return false;
  // The rest must read back exactly as "%d" prints its value: an optional '-' before a non-zero value,
  // no leading zeros, within the 32-bit range.
  const u8* digits = inName.mData + 1;
  i32 count = length - 1;
  const bool negative = digits[0] == '-';
  if (negative) {
    ++digits;
    --count;
  }
  if (count < 1 || count > 10 || (digits[0] == '0' && (count > 1 || negative)))
    return false;
  i64 value = 0;
  for (i32 i = 0; i < count; ++i) {
    if (digits[i] < '0' || digits[i] > '9')
      return false;
    value = value * 10 + (digits[i] - '0');
  }
  return value <= (negative ? 2147483648LL : 2147483647LL);
}

u32 GUnicodeEncoding::Convert(const GBuffer& inSource, GEncoding* inSourceEncoding, GBuffer& outTarget) {
  return inSourceEncoding->ConvertToUnicode(inSource, this, outTarget);
}

u32 GUnicodeEncoding::ConvertToUnicode(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget) {
  outTarget = inSource;
  return kExact;
}

u32 GUnicodeEncoding::ConvertToMacRoman(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget) {
  return EncodeDirect(inSource, outTarget, sMacRoman, false);
}

u32 GUnicodeEncoding::ConvertToASCII(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget) {
  return EncodeUnits(inSource, outTarget, ASCIITable::kPlain, [](u16 inUnit) { return ASCIITable::FromUnit(inUnit); });
}

u32 GUnicodeEncoding::ConvertToWinAnsi(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget) {
  return EncodeDirect(inSource, outTarget, sWinAnsi, true);
}

u32 GUnicodeEncoding::ConvertToCustom(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget) {
  auto* custom = dynamic_cast<GCustomEncoding*>(inTarget);
  if (custom == nullptr) {
    outTarget.SetLength(0);
    return kFailed;
  }
  return custom->ConvertFromUnicode(inSource, outTarget);
}

u32 GUnicodeEncoding::ConvertToPDFDoc(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget) {
  return EncodeDirect(inSource, outTarget, sPDFDoc, false);
}

bool GUnicodeEncoding::GetGlyphName(const GCharCode& inCode, GBuffer& outName) {
  outName.SetLength(0);
  if (sTables == nullptr || inCode.GetLength() < 1 || inCode.GetLength() > 2)
    return false;
  const UnitKey unit{inCode.ToUInt32()};
  i32 slot;
  if (sTables->singleNames.Find(unit, slot) >= 0) {
    outName = sTables->singleNames.ValueAt(slot);
    return true;
  }
  if (sTables->severalNames.Find(unit, slot) >= 0) {
    outName = (*sTables->severalNames.ValueAt(slot))[0];
    return true;
  }
  return false;
}

void GUnicodeEncoding::GetCharCode(const GBuffer& inName, GCharCode& outCode) {
  const i32 whole = FindUnit(inName);
  if (whole >= 0) {
    outCode.SetUnit(static_cast<u16>(whole));
    return;
  }
  outCode.Clear();
  if (inName.mData == nullptr || inName.FindByte('_') < 0)
    return;

  GBuffer joined(inName);
  joined.ReplaceAll(0, GBorrowedText("_"), GBuffer());
  const i32 ligature = FindUnit(joined);
  if (ligature >= 0) {
    outCode.SetUnit(static_cast<u16>(ligature));
    return;
  }

  GBuffer units;
  GBuffer part;
  for (i32 start = 0; start <= inName.mLength;) {
    i32 end = inName.FindByte('_', start);
    if (end < 0)
      end = inName.mLength;
    if (end > start) {
      part.Set(inName.mData + start, end - start);
      const i32 unit = FindUnit(part);
      if (unit < 0)
        return;
      units.AppendUnit(static_cast<u16>(unit));
    }
    start = end + 1;
  }
  outCode.SetUTF16(units);
}

const GBuffer& GUnicodeEncoding::GetName() { return kName; }

void GUnicodeEncoding::Normalize(GBuffer& ioText) { NormalizeText(ioText); }

i32 GUnicodeEncoding::GetCStringLength(const void* inText) {
  const u8* bytes = static_cast<const u8*>(inText);
  i32 length = 0;
  for (;; length += 2) {
    u16 unit;
    std::memcpy(&unit, bytes + length, 2);
    if (unit == 0)
      return length;
  }
}

void GUnicodeEncoding::GetGlyphNames(const GCharCode& inCode, GArray<GBuffer>& outNames) {
  outNames.RemoveAll();
  if (sTables == nullptr || inCode.GetLength() < 1 || inCode.GetLength() > 2)
    return;
  const UnitKey unit{inCode.ToUInt32()};
  i32 slot;
  if (sTables->singleNames.Find(unit, slot) >= 0)
    outNames.Append(sTables->singleNames.ValueAt(slot));
  else if (sTables->severalNames.Find(unit, slot) >= 0)
    outNames.Append(*sTables->severalNames.ValueAt(slot));
}

bool GUnicodeEncoding::GetFallbackChar(const GCharCode& inCode, GCharCode& outCode) {
  if (sTables == nullptr || inCode.GetLength() < 1 || inCode.GetLength() > 2)
    return false;
  i32 slot;
  if (sTables->fallbacks.Find(UnitKey{inCode.ToUInt32()}, slot) < 0)
    return false;
  outCode.SetUnit(sTables->fallbacks.ValueAt(slot));
  return true;
}

void GUnicodeEncoding::NormalizeText(GBuffer& ioUTF16) {
  // Normalisation form C comes from the platform encoding; while no platform encoding factory is installed the
  // text stays as it is. The factory's encodings are all platform encodings.
  GEncoding* system = GPlatformEncoding::GetSystemEncoding();
  if (system != nullptr)
    static_cast<GPlatformEncoding*>(system)->NormalizeUnicode(ioUTF16);
}
