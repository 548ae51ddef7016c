// GSimpleEncoding: conversions and lookups over the 256-code tables.
#include "core/GSimpleEncoding.h"

#include <cstring>

#include "GConversionSize.h"
#include "UnitBlocks.h"
#include "core/GAllocator.h"

namespace {
// One encode page holds the entries of 256 units, two bytes each, indexed by the low byte of a
// unit.
constexpr size_t kPageBytes = 256 * sizeof(u16);
}  // namespace

// Every code starts with empty name and text slots, so both lists can be indexed by code. Codes
// also start undefined, decoding to the replacement character with kNoText set. Encode pages are
// allocated only when a unit in them gets mapped.
GSimpleEncoding::GSimpleEncoding(const GBuffer& inName)
    : mName(inName), mPlainDecodeLow(1), mPlainDecodeSpan(-1), mPlainEncodeLow(1), mPlainEncodeSpan(-1) {
  mGlyphNames.Reserve(256);
  mUnicodeTexts.Reserve(256);
  for (int code = 0; code < 256; ++code) {
    mGlyphNames.Append(GBuffer());
    mUnicodeTexts.Append(GBuffer());
  }
  std::memset(mDefined, 0, sizeof(mDefined));
  for (u32& entry : mDecodeEntries)
    entry = kNoText | static_cast<u8>(GetReplacementChar());
  std::memset(mEncodePages, 0, sizeof(mEncodePages));
}

GSimpleEncoding::~GSimpleEncoding() {
  // Frees the pages that AddUnicodeText allocated.
  for (u16* page : mEncodePages) {
    if (page != nullptr)
      GAllocator::GetInstance()->Free(page, kPageBytes);
  }
}

void GSimpleEncoding::AddMapping(u8 inCode, const GBuffer& inGlyph, const GCharCode& inUnicode, bool inForce) {
  // The glyph part applies when forced or when a name is given. The name map keeps the first code
  // added for each name, so a duplicate name looks up to its first code.
  if (inForce || !inGlyph.IsEmpty()) {
    mGlyphNames[inCode] = inGlyph;
    mDefined[inCode] = 1;
    i32 slot;
    if (mNameMap.Find(inGlyph, slot) < 0)
      mNameMap.Insert(inGlyph, inCode);
  }
  if (inUnicode.IsEmpty())
    return;
  AddUnicodeText(inCode, inUnicode);
  // Plain runs are recomputed only when the code or the Unicode value is below 128.
  if (inCode < 128 || inUnicode.ToUInt32() < 128)
    FindPlainRuns();
}

void GSimpleEncoding::AddUnicodeText(u8 inCode, const GCharCode& inUnicode) {
  GBuffer& text = mUnicodeTexts[inCode];
  inUnicode.GetUTF16(text);
  u16 textUnit = 0;
  if (text.mLength == 2)
    std::memcpy(&textUnit, text.mData, 2);
  // A one-unit text stores the unit itself. A longer text stores kLongerText, which sends decoding
  // through mUnicodeTexts.
  mDecodeEntries[inCode] = text.mLength == 2 ? textUnit : kLongerText;
  i32 slot;
  // A Unicode value that is already mapped keeps its first code for encoding, although this code
  // still decodes to that value.
  if (mCodeMap.Find(inUnicode, slot) >= 0)
    return;
  mCodeMap.Insert(inUnicode, inCode);
  // Only one-unit values enter the pages, and entries store code + 1 so that 0 means unmapped. For
  // example, unit 0x20AC at code 0x80 writes 0x81 into page 0x20, slot 0xAC.
  if (inUnicode.GetLength() != 2)
    return;
  const u16 unit = static_cast<u16>(inUnicode.ToUInt32());
  u16*& page = mEncodePages[unit >> 8];
  if (page == nullptr) {
    page = static_cast<u16*>(GAllocator::GetInstance()->Allocate(kPageBytes));
    std::memset(page, 0, kPageBytes);
  }
  page[unit & 0xFF] = static_cast<u16>(inCode + 1);
}

void GSimpleEncoding::FindPlainRuns() {
  // The decode run is the longest run of codes that decode to themselves. The encode run is the
  // longest run of units in page 0 that encode to themselves.
  const UnitBlocks::Range decode =
      UnitBlocks::LongestRun([this](i32 inCode) { return mDecodeEntries[inCode] == static_cast<u32>(inCode); });
  const u16* page = mEncodePages[0];
  const UnitBlocks::Range encode = UnitBlocks::LongestRun(
      [page](i32 inUnit) { return page != nullptr && page[inUnit] == static_cast<u16>(inUnit + 1); });
  mPlainDecodeLow = decode.low;
  mPlainDecodeSpan = decode.span;
  mPlainEncodeLow = encode.low;
  mPlainEncodeSpan = encode.span;
}

void GSimpleEncoding::AddMapping(u8 inCode, const GBuffer& inGlyph, u16 inUnit) {
  AddMapping(inCode, inGlyph, GCharCode(inUnit), false);
}

void GSimpleEncoding::AddMapping(u8 inCode, const GBuffer& inGlyph) { AddMapping(inCode, inGlyph, GCharCode(), false); }

void GSimpleEncoding::AddMapping(u8 inCode, u16 inUnit) { AddMapping(inCode, GBuffer(), GCharCode(inUnit), false); }

bool GSimpleEncoding::IsDefined(u8 inCode) const { return mDefined[inCode] != 0 || !mUnicodeTexts[inCode].IsEmpty(); }

u32 GSimpleEncoding::ConvertToUnicode(const GBuffer& inSource, GEncoding*, GBuffer& outTarget) {
  outTarget.SetLength(0);
  const i32 length = inSource.IsEmpty() ? 0 : inSource.mLength;
  if (length == 0)
    return kExact;
  // Two output bytes per input byte; GConversionSize throws rather than let the length overflow.
  outTarget.SetLength(GConversionSize(length, 2));
  u16* target = reinterpret_cast<u16*>(outTarget.GetWritableData());
  const UnitBlocks::Range plain{mPlainDecodeLow, mPlainDecodeSpan};
  const u8* source = inSource.mData;
  // Codes that decode to themselves go sixteen at a time; the others are looked up.
  u32 kinds = 0;
  // Each looked-up entry is ORed into kinds, so its flags show whether any code had no text or a
  // longer text.
  UnitBlocks::WidenAll(source, length, target, plain, [&](i32 inIndex) {
    const u32 entry = mDecodeEntries[source[inIndex]];
    target[inIndex] = static_cast<u16>(entry);
    kinds |= entry;
  });
  if ((kinds & kLongerText) != 0)
    return AppendTexts(inSource, outTarget);
  return (kinds & kNoText) != 0 ? kLossy : kExact;
}

u32 GSimpleEncoding::AppendTexts(const GBuffer& inSource, GBuffer& outTarget) const {
  // Rebuilds the output one byte at a time: longer texts are copied whole, and other codes give
  // their single unit. The result is kLossy when any code had no text.
  outTarget.SetLength(0);
  u32 result = kExact;
  for (i32 i = 0; i < inSource.mLength; ++i) {
    const u8 code = inSource.mData[i];
    if ((mDecodeEntries[code] & kNoText) != 0)
      result = kLossy;
    if ((mDecodeEntries[code] & kLongerText) != 0) {
      const GBuffer& text = mUnicodeTexts[code];
      outTarget.Append(text.mData, text.mLength);
      continue;
    }
    outTarget.AppendUnit(static_cast<u16>(mDecodeEntries[code]));
  }
  return result;
}

bool GSimpleEncoding::GetGlyphName(const GCharCode& inCode, GBuffer& outName) {
  outName.SetLength(0);
  // Only one-byte codes that have a glyph name, or a forced mapping, have names. A code with only
  // a Unicode value gives false.
  if (inCode.GetLength() != 1)
    return false;
  const u8 code = inCode.GetBytes()[0];
  if (mDefined[code] == 0)
    return false;
  outName = mGlyphNames[code];
  return true;
}

void GSimpleEncoding::GetCharCode(const GBuffer& inName, GCharCode& outCode) {
  i32 slot;
  // An unknown name clears the code.
  if (mNameMap.Find(inName, slot) < 0) {
    outCode.Clear();
    return;
  }
  outCode.SetByte(mNameMap.ValueAt(slot));
}

const GBuffer& GSimpleEncoding::GetName() { return mName; }

u32 GSimpleEncoding::ConvertFromUnicode(const GBuffer& inUTF16, GBuffer& outTarget) {
  outTarget.SetLength(0);
  const i32 unitCount = inUTF16.IsEmpty() ? 0 : inUTF16.mLength / 2;
  if (unitCount == 0)
    return kExact;
  // One output byte per UTF-16 unit, and an odd trailing byte is ignored. Units in the plain run
  // are copied directly, and others are looked up in their page. The lookup gives -1 when the
  // entry is 0 or the page is missing, and the replacement character is passed for those units.
  outTarget.SetLength(unitCount);
  u8* target = outTarget.GetWritableData();
  const UnitBlocks::Range plain{mPlainEncodeLow, mPlainEncodeSpan};
  const bool exact = UnitBlocks::EncodeUnits(inUTF16.mData, unitCount, target, plain,
                                             static_cast<u8>(GetReplacementChar()), [this](u16 inUnit) {
                                               const u16* page = mEncodePages[inUnit >> 8];
                                               const u16 entry = page == nullptr ? 0 : page[inUnit & 0xFF];
                                               return static_cast<i32>(entry) - 1;
                                             });
  return exact ? kExact : kLossy;
}
