// GString: lazy NFC UTF-16 conversion, cross-encoding comparison, concatenation, search and formatting.
#include "core/GString.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwctype>

#include "core/GASCIIEncoding.h"
#include "core/GArray.h"
#include "core/GEncoding.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"
#include "encodings/ASCIITable.h"
#include "encodings/PlainBytes.h"

namespace {

GEncoding* Unicode() { return GUnicodeEncoding::GetInstance(); }

// An odd trailing byte is not counted as a unit.
i32 UnitCount(const GBuffer& inUTF16) { return inUTF16.mLength > 0 ? inUTF16.mLength / 2 : 0; }

// memcpy reads the unit in host order whatever the alignment of the data.
u16 UnitAt(const GBuffer& inUTF16, i32 inIndex) {
  u16 unit;
  std::memcpy(&unit, inUTF16.mData + 2 * inIndex, 2);
  return unit;
}

void SetUnit(u8* ioData, i32 inIndex, u16 inUnit) { std::memcpy(ioData + 2 * inIndex, &inUnit, 2); }

// Brings host-order UTF-16 to NFC through the Unicode encoding's hook. Text whose units all lie below U+0300
// is NFC already (no combining marks, nothing that decomposes or composes), so the hook is not called for it.
// The units are looked at 16 at a time without a branch inside a block, which the compiler vectorises.
bool HasUnitFromU0300(const GBuffer& inUTF16) {
  constexpr i32 kBlock = 16;
  const i32 count = UnitCount(inUTF16);
  i32 i = 0;
  for (; i + kBlock <= count; i += kBlock) {
    bool high = false;
    for (i32 j = 0; j < kBlock; ++j)
      high |= UnitAt(inUTF16, i + j) >= 0x0300;
    if (high)
      return true;
  }
  for (; i < count; ++i) {
    if (UnitAt(inUTF16, i) >= 0x0300)
      return true;
  }
  return false;
}

void NormalizeUnicode(GEncoding* inUnicode, GBuffer& ioUTF16) {
  if (HasUnitFromU0300(ioUTF16))
    inUnicode->Normalize(ioUTF16);
}

// Replaces every unit through inMap (the C library's case mappings); an empty text stays as it is.
template <class Map>
void MapUnits(GBuffer& ioUTF16, Map inMap) {
  const i32 count = UnitCount(ioUTF16);
  if (count == 0) {
    return;
  }
  u8* data = ioUTF16.GetWritableData();
  for (i32 i = 0; i < count; ++i) {
    u16 unit;
    std::memcpy(&unit, data + 2 * i, 2);
    // Each unit is mapped on its own and the mapping's result cast back to 16 bits.
    SetUnit(data, i, static_cast<u16>(inMap(static_cast<wint_t>(unit))));
  }
}

// MurmurHash2, as GBuffer::Hash computes it, of the host-order UTF-16 text in which each of the inCount bytes
// inBytes (at least one) stands for the unit inUnitOf(byte), without building that text.
template <class UnitOf>
u32 HashUnitsOf(const u8* inBytes, i32 inCount, UnitOf inUnitOf) {
  const u32 m = 0x5bd1e995;
  // h starts at the byte length of the UTF-16 text the bytes stand for: two per byte.
  u32 h = static_cast<u32>(inCount) * 2;
  i32 i = 0;
  for (; i + 2 <= inCount; i += 2) {
    // Two bytes make two units, four bytes, packed little-endian into one 32-bit block k.
    const u16 units[2] = {inUnitOf(inBytes[i]), inUnitOf(inBytes[i + 1])};
    u8 bytes[4];
    std::memcpy(bytes, units, 4);
    u32 k = static_cast<u32>(bytes[0]) | static_cast<u32>(bytes[1]) << 8 | static_cast<u32>(bytes[2]) << 16 |
            static_cast<u32>(bytes[3]) << 24;
    k *= m;
    k ^= k >> 24;
    k *= m;
    h *= m;
    h ^= k;
  }
  // An odd byte count leaves one unit, whose two bytes are mixed in as the tail.
  if (i < inCount) {
    const u16 unit = inUnitOf(inBytes[i]);
    u8 bytes[2];
    std::memcpy(bytes, &unit, 2);
    h ^= static_cast<u32>(bytes[1]) << 8;
    h ^= bytes[0];
    h *= m;
  }
  h ^= h >> 13;
  h *= m;
  h ^= h >> 15;
  return h;
}

bool StandForThemselves(const GString& inText) {
  // PlainBytes decides from the text's own encoding and bytes.
  return PlainBytes::StandForThemselves(inText.GetEncoding(), inText.GetBuffer().mData, inText.GetBuffer().mLength);
}

// True when the UTF-16 units inUnits are the bytes inBytes widened.
bool AreUnitsOf(const GBuffer& inUnits, const GBuffer& inBytes) {
  // Lengths must match, two bytes per unit, before any unit is compared.
  if (inUnits.mLength != 2 * inBytes.mLength)
    return false;
  for (i32 i = 0; i < inBytes.mLength; ++i) {
    if (UnitAt(inUnits, i) != inBytes.mData[i])
      return false;
  }
  return true;
}

}  // namespace

const GString GString::kEmpty;

GString::GString(const char* inCString) : mEncoding(nullptr) {
  // inCString must be non-null, since strlen measures it; the bytes are taken as ASCII.
  mBytes.Set(inCString, static_cast<i32>(std::strlen(inCString)));
  SetEncoding(GASCIIEncoding::GetInstance());
}

GString::GString(const GBuffer& inBytes, GEncoding* inEncoding, bool inKeepEncoding)
    : mBytes(inBytes), mEncoding(nullptr) {
  SetEncoding(inEncoding);
  // Either keeps inEncoding and normalises within it, or converts the bytes to UTF-16.
  NormalizeEncoding(inKeepEncoding);
}

GString::GString(const void* inData, i32 inLength, GEncoding* inEncoding, bool inKeepEncoding) : mEncoding(nullptr) {
  mBytes.Set(inData, inLength);
  SetEncoding(inEncoding);
  NormalizeEncoding(inKeepEncoding);
}

GString::GString(const void* inCString, GEncoding* inEncoding, bool inKeepEncoding) : mEncoding(nullptr) {
  Set(inCString, inEncoding, inKeepEncoding);
}

// Numbers are stored as their ASCII digits through SetNumberText.
GString::GString(int inValue) : mEncoding(nullptr) { SetNumberText(GBuffer(inValue)); }

GString::GString(long long inValue) : mEncoding(nullptr) { SetNumberText(GBuffer(inValue)); }

GString::GString(const GBuffer& inFormat, double inValue) : mEncoding(nullptr) {
  SetNumberText(GBuffer(inFormat, inValue));
}

// mEncoding starts null so that SetEncoding takes a reference of its own and releases none.
GString::GString(const GString& inOther) : mBytes(inOther.mBytes), mEncoding(nullptr) {
  SetEncoding(inOther.mEncoding);
}

GString& GString::operator=(const GString& inOther) {
  // Self-assignment is skipped; otherwise SetEncoding moves the reference to the other's encoding.
  if (this != &inOther) {
    mBytes = inOther.mBytes;
    SetEncoding(inOther.mEncoding);
  }
  return *this;
}

GString::~GString() {
  if (mEncoding != nullptr) {
    // Each string holds one reference on its encoding, given back here.
    mEncoding->Release();
  }
}

void GString::SetEncoding(GEncoding* inEncoding) const {
  // The string holds a reference on its encoding already: counting it up and down again would change nothing.
  if (inEncoding == mEncoding) {
    return;
  }
  if (inEncoding != nullptr) {
    inEncoding->AddRef();
  }
  if (mEncoding != nullptr) {
    mEncoding->Release();
  }
  mEncoding = inEncoding;
}

void GString::SetNumberText(GBuffer inText) {
  // The by-value parameter is consumed: Swap takes its bytes without copying them.
  mBytes.Swap(inText);
  SetEncoding(GASCIIEncoding::GetInstance());
}

void GString::Set(const void* inCString, GEncoding* inEncoding, bool inKeepEncoding) {
  // A null inCString gives an empty text; otherwise inEncoding, which must then be non-null,
  // measures the C string.
  const i32 length = inCString != nullptr ? static_cast<i32>(inEncoding->GetCStringLength(inCString)) : 0;
  mBytes.Set(inCString, length);
  SetEncoding(inEncoding);
  NormalizeEncoding(inKeepEncoding);
}

void GString::Set(const GBuffer& inBytes, GEncoding* inEncoding, bool inKeepEncoding) {
  mBytes = inBytes;
  SetEncoding(inEncoding);
  NormalizeEncoding(inKeepEncoding);
}

void GString::TakeBytes(GBuffer& ioBytes, GEncoding* inEncoding, bool inKeepEncoding) {
  // The caller's buffer receives this string's old bytes in exchange.
  mBytes.Swap(ioBytes);
  SetEncoding(inEncoding);
  NormalizeEncoding(inKeepEncoding);
}

void GString::SetInt(i32 inValue) {
  mBytes.SetInt(inValue);
  SetEncoding(GASCIIEncoding::GetInstance());
}

void GString::SetDouble(double inValue, u32 inPrecision) {
  mBytes.SetDouble(inValue, inPrecision);
  SetEncoding(GASCIIEncoding::GetInstance());
}

void GString::Clear() {
  if (mBytes.mLength != 0) {
    // Clearing also drops the encoding reference, leaving mEncoding null.
    mBytes.SetLength(0);
  }
  SetEncoding(nullptr);
}

void GString::NormalizeEncoding(bool inKeepEncoding) {
  if (mEncoding == nullptr) {
    return;
  }
  GEncoding* unicode = Unicode();
  // Keeping: Unicode text is brought to NFC, any other encoding normalises its own bytes.
  if (inKeepEncoding) {
    if (mEncoding == unicode) {
      NormalizeUnicode(unicode, mBytes);
    } else {
      mEncoding->Normalize(mBytes);
    }
    return;
  }
  // Converting: text already in Unicode is left exactly as it is.
  if (mEncoding == unicode) {
    return;
  }
  GBuffer converted;
  mEncoding->ConvertToUnicode(mBytes, unicode, converted);
  mBytes.Swap(converted);
  SetEncoding(unicode);
}

void GString::ConvertToUnicode() {
  GEncoding* unicode = Unicode();
  if (mEncoding == unicode) {
    return;
  }
  if (mEncoding == nullptr) {
    // Bytes without an encoding are dropped, so the string becomes empty Unicode text.
    if (mBytes.mLength != 0) {
      mBytes.SetLength(0);
    }
  } else {
    GBuffer converted;
    mEncoding->ConvertToUnicode(mBytes, unicode, converted);
    // The converted text is brought to NFC before it replaces the bytes.
    NormalizeUnicode(unicode, converted);
    mBytes.Swap(converted);
  }
  SetEncoding(unicode);
}

void GString::PrepareUnicode() const {
  // Empty text keeps its encoding: there is nothing to convert.
  if (mBytes.mLength <= 0 || mEncoding == Unicode()) {
    return;
  }
  // Find and the other const readers work on units, so they switch the stored form in place
  // through this cast.
  const_cast<GString*>(this)->ConvertToUnicode();
}

void GString::GetUTF16(GBuffer& outUTF16) const {
  GEncoding* unicode = Unicode();
  if (mEncoding == unicode) {
    // Unicode text is copied as stored, with no second normalisation.
    outUTF16 = mBytes;
    return;
  }
  if (outUTF16.mLength != 0) {
    outUTF16.SetLength(0);
  }
  if (mEncoding == nullptr || mBytes.mLength <= 0) {
    return;
  }
  // Convert on the Unicode encoding turns mBytes from mEncoding into UTF-16.
  unicode->Convert(mBytes, mEncoding, outUTF16);
  NormalizeUnicode(unicode, outUTF16);
}

u32 GString::GetBytes(GBuffer& outBytes, GEncoding* inTarget) const {
  if (mEncoding == nullptr) {
    if (outBytes.mLength != 0) {
      outBytes.SetLength(0);
    }
    // A string with no encoding yields no bytes and still returns 1.
    return 1;
  }
  if (inTarget == mEncoding) {
    outBytes = mBytes;
    return 1;
  }
  if (outBytes.mLength != 0) {
    outBytes.SetLength(0);
  }
  // result is what the target's Convert reports; CanDecode counts 1 as a full conversion.
  const u32 result = inTarget->Convert(mBytes, mEncoding, outBytes);
  if (inTarget == Unicode()) {
    NormalizeUnicode(inTarget, outBytes);
  }
  return result;
}

GBuffer GString::GetBytes(GEncoding* inTarget) const {
  GBuffer bytes;
  GetBytes(bytes, inTarget);
  return bytes;
}

std::string GString::ToStdString(GEncoding* inTarget) const {
  GBuffer bytes;
  GetBytes(bytes, inTarget);
  if (bytes.mLength <= 0) {
    return std::string();
  }
  return std::string(reinterpret_cast<const char*>(bytes.mData), static_cast<size_t>(bytes.mLength));
}

bool GString::CanDecode(const GBuffer& inBytes, GEncoding* inEncoding) {
  // Built on first use: the names are needed only once the encodings exist.
  static const GBuffer kDecodedThroughUnicode[] = {GBuffer("ASCIIEncoding"), GBuffer("MacRomanEncoding"),
                                                   GBuffer("PDFDocEncoding"), GBuffer("WinAnsiEncoding"),
                                                   GBuffer("UTF-8Encoding")};
  static const GBuffer kUnicodeName("UnicodeEncoding");
  // Bytes that stand for themselves decode exactly (while their UTF-16 form fits a buffer).
  if (inBytes.mLength <= (0x7FFFFFFF - 2) / 2 &&
      PlainBytes::StandForThemselves(inEncoding, inBytes.mData, inBytes.mLength)) {
    return true;
  }
  // The five listed names are judged by a trial conversion to UTF-16, where 1 means success.
  const GBuffer& name = inEncoding->GetName();
  GBuffer converted;
  for (const GBuffer& known : kDecodedThroughUnicode) {
    if (name == known) {
      return Unicode()->Convert(inBytes, inEncoding, converted) == 1;
    }
  }
  if (name == kUnicodeName) {
    // UTF-8 encodes every unit of the Unicode encoding's own text exactly (while its size fits a buffer).
    if (inEncoding == Unicode() && inBytes.mLength / 2 <= (0x7FFFFFFF - 2) / 3) {
      return true;
    }
    // A Unicode-named encoding other than the shared instance gets a trial conversion to UTF-8.
    return GUTF8Encoding::GetInstance()->Convert(inBytes, inEncoding, converted) == 1;
  }
  // Any other encoding is taken to decode.
  return true;
}

bool GString::operator==(const GString& inOther) const {
  // Same encoding: the bytes compare directly, e.g. two ASCII texts.
  if (mEncoding == inOther.mEncoding) {
    return mBytes == inOther.mBytes;
  }
  GEncoding* unicode = Unicode();
  // Texts whose bytes stand for themselves have those bytes widened as their UTF-16 form.
  const bool ownPlain = StandForThemselves(*this);
  const bool otherPlain = StandForThemselves(inOther);
  // Both plain: the widened forms are equal exactly when the bytes are, whatever the two
  // encodings.
  if (ownPlain && otherPlain) {
    return mBytes == inOther.mBytes;
  }
  // One side Unicode, the other plain: units are compared with bytes one for one, nothing built.
  if (otherPlain && mEncoding == unicode) {
    return AreUnitsOf(mBytes, inOther.mBytes);
  }
  if (ownPlain && inOther.mEncoding == unicode) {
    return AreUnitsOf(inOther.mBytes, mBytes);
  }
  GBuffer other;
  // Otherwise only the non-Unicode side, or both sides, are turned into UTF-16 and compared.
  if (mEncoding == unicode) {
    inOther.GetUTF16(other);
    return mBytes == other;
  }
  if (inOther.mEncoding == unicode) {
    GetUTF16(other);
    return inOther.mBytes == other;
  }
  GBuffer own;
  GetUTF16(own);
  inOther.GetUTF16(other);
  return own == other;
}

u32 GString::Hash() const {
  if (mEncoding == Unicode()) {
    return mBytes.Hash();
  }
  if (mEncoding == nullptr || mBytes.mLength <= 0) {
    // Empty or encoding-less text hashes to 0.
    return 0;
  }
  // ASCII text, and text whose bytes stand for themselves, decode byte by byte to units below U+0300, which
  // need no normalisation: their hash is taken over those units without making them.
  if (mEncoding == GASCIIEncoding::GetInstance()) {
    return HashUnitsOf(mBytes.mData, mBytes.mLength, [](u8 inByte) {
      const u16 unit = ASCIITable::ToUnit(inByte);
      // A byte the ASCII table maps to 0 is hashed as the replacement character.
      return unit != 0 ? unit : static_cast<u16>(GEncoding::GetReplacementChar());
    });
  }
  if (StandForThemselves(*this)) {
    // Each byte is hashed as the unit of the same value.
    return HashUnitsOf(mBytes.mData, mBytes.mLength, [](u8 inByte) { return static_cast<u16>(inByte); });
  }
  GBuffer utf16;
  // Any other text is hashed through its built UTF-16 form.
  GetUTF16(utf16);
  return utf16.Hash();
}

GString& GString::operator+=(const GString& inOther) {
  if (mBytes.mLength <= 0 || mEncoding == nullptr) {
    // An empty or encoding-less left side takes the right side whole, encoding included.
    return *this = inOther;
  }
  if (inOther.mBytes.mLength <= 0 || inOther.mEncoding == nullptr) {
    // An empty or encoding-less right side adds nothing.
    return *this;
  }
  if (this == &inOther) {
    // Appending to itself goes through a copy, so the appended bytes are not read from the buffer
    // being grown.
    const GBuffer copy(mBytes);
    mBytes += copy;
    return *this;
  }
  if (mEncoding == inOther.mEncoding) {
    // Same encoding: the bytes are joined with no conversion.
    mBytes += inOther.mBytes;
    return *this;
  }
  GEncoding* unicode = Unicode();
  if (inOther.mEncoding == unicode) {
    // Right side Unicode: the left is converted, then the right's units appended as they are.
    ConvertToUnicode();
    mBytes += inOther.mBytes;
    return *this;
  }
  // The left side in Unicode already, or both sides in other encodings: the right side's UTF-16 form.
  ConvertToUnicode();
  // Right side in another encoding: its UTF-16 form is built and appended.
  GBuffer other;
  inOther.GetUTF16(other);
  mBytes += other;
  return *this;
}

GString operator+(const GString& inLeft, const GString& inRight) {
  GString sum(inLeft);
  sum += inRight;
  return sum;
}

i32 GString::Find(u16 inChar, i32 inFrom) const {
  PrepareUnicode();
  // Negative starts count from 0; positions are unit indexes in the UTF-16 form.
  return mBytes.FindUnit(inChar, inFrom > 0 ? inFrom : 0);
}

i32 GString::ReverseFind(u16 inChar, i32 inLimit) const {
  PrepareUnicode();
  return mBytes.ReverseFindUnit(inChar, inLimit);
}

i32 GString::Find(const GString& inWhat, i32 inFrom) const {
  PrepareUnicode();
  GBuffer what;
  inWhat.GetUTF16(what);
  // The result is a unit position: ReplaceAll doubles such a value to a byte offset.
  return mBytes.Find(what, inFrom > 0 ? inFrom : 0, true);
}

GString GString::Mid(i32 inPos, i32 inCount) const {
  GString part;
  Mid(part, inPos, inCount);
  // Unlike the out-parameter form, this one brings the part to NFC.
  NormalizeUnicode(Unicode(), part.mBytes);
  return part;
}

void GString::Mid(GString& outPart, i32 inPos, i32 inCount) const {
  PrepareUnicode();
  const i32 units = UnitCount(mBytes);
  GBuffer bytes;
  // A start out of range, or a count of 0 or below other than -1, gives an empty part; -1 or a
  // count past the end runs to the end. E.g. 5 units, Mid(3, 10) gives units 3 and 4.
  if (inPos >= 0 && inPos < units && (inCount == -1 || inCount > 0)) {
    const i32 count = (inCount == -1 || inCount > units - inPos) ? units - inPos : inCount;
    bytes.Set(mBytes.mData + 2 * inPos, 2 * count);
  }
  outPart.mBytes.Swap(bytes);
  outPart.SetEncoding(Unicode());
}

void GString::Remove(i32 inPos, i32 inCount) {
  ConvertToUnicode();
  // inPos and inCount are in units, doubled to bytes.
  mBytes.Remove(2 * inPos, 2 * inCount);
}

void GString::Insert(i32 inPos, const GString& inText) {
  ConvertToUnicode();
  GBuffer text;
  inText.GetUTF16(text);
  mBytes.Replace(2 * inPos, 0, text);
}

void GString::Insert(i32 inPos, u16 inChar) {
  ConvertToUnicode();
  // A negative position or one past the end is ignored, after the conversion has already happened.
  if (inPos < 0 || inPos > UnitCount(mBytes)) {
    return;
  }
  // &inChar supplies the unit in host order.
  mBytes.Replace(2 * inPos, 0, &inChar, 2);
}

bool GString::ReplaceAll(i32 inFrom, const GString& inFind, const GString& inReplace) {
  // An empty pattern would match everywhere, so it is refused.
  if (inFind.IsEmpty()) {
    return false;
  }
  ConvertToUnicode();
  inFind.PrepareUnicode();
  inReplace.PrepareUnicode();
  // Copies, so that the text may be its own pattern or replacement.
  GBuffer find;
  GBuffer replace;
  inFind.GetUTF16(find);
  inReplace.GetUTF16(replace);
  // A pattern whose UTF-16 form holds no whole unit is refused as well.
  if (find.mLength < 2) {
    return false;
  }
  const i32 replaceUnits = UnitCount(replace);
  bool replaced = false;
  i32 pos = inFrom > 0 ? inFrom : 0;
  while ((pos = mBytes.Find(find, pos, true)) >= 0) {
    mBytes.Replace(2 * pos, 2 * UnitCount(find), replace.mData, 2 * replaceUnits);
    // Searching resumes after the inserted text, so a replacement holding the pattern is not
    // replaced again: "a" to "aa" on "aa" gives "aaaa".
    pos += replaceUnits;
    replaced = true;
  }
  return replaced;
}

bool GString::ReplaceAll(i32 inFrom, u16 inOld, u16 inNew) {
  ConvertToUnicode();
  // FindUnit finds the first match and the loop replaces from there on; false only when no unit
  // matches.
  i32 pos = mBytes.FindUnit(inOld, inFrom > 0 ? inFrom : 0);
  if (pos < 0) {
    return false;
  }
  const i32 units = UnitCount(mBytes);
  u8* data = mBytes.GetWritableData();
  for (; pos < units; ++pos) {
    u16 unit;
    std::memcpy(&unit, data + 2 * pos, 2);
    if (unit == inOld) {
      SetUnit(data, pos, inNew);
    }
  }
  return true;
}

void GString::ToLower() {
  if (mEncoding == nullptr || IsEmpty()) {
    return;
  }
  ConvertToUnicode();
  // Each unit is lowered on its own by the C library, under its current locale.
  MapUnits(mBytes, [](wint_t inChar) { return std::towlower(inChar); });
}

void GString::ToUpper() {
  if (mEncoding == nullptr || IsEmpty()) {
    return;
  }
  ConvertToUnicode();
  // Each unit is raised on its own by the C library, under its current locale.
  MapUnits(mBytes, [](wint_t inChar) { return std::towupper(inChar); });
}

GString& GString::Format(const GArray<GString*>& inArgs) {
  const i32 count = inArgs.mCount;
  GEncoding* unicode = Unicode();
  // The UTF-16 forms of the text and of every argument: a Unicode string's own bytes, else a converted
  // copy. The copies' array is reserved in full first, so that the pointers to them stay valid.
  GArray<GBuffer> converted;
  GArray<const GBuffer*> args;
  converted.Reserve(count + 1);
  args.Reserve(count);
  auto utf16Of = [&](const GString& inString) -> const GBuffer* {
    if (inString.mEncoding == unicode) {
      return &inString.mBytes;
    }
    GBuffer& form = converted.Insert(converted.mCount, GBuffer());
    inString.GetUTF16(form);
    return &form;
  };
  const GBuffer& text = *utf16Of(*this);
  i32 argUnits = 0;
  for (i32 i = 0; i < count; ++i) {
    args.Insert(i, utf16Of(*inArgs[i]));
    argUnits += UnitCount(*args[i]);
  }
  // One pass over the text: the result is built anew, so inserted arguments are never scanned again.
  const i32 units = UnitCount(text);
  GBuffer result;
  i32 copied = 0;
  i32 sequential = 0;
  // The last unit never starts a directive, since a % needs a unit after it.
  for (i32 i = 0; i < units - 1; ++i) {
    if (UnitAt(text, i) != '%') {
      continue;
    }
    const u16 next = UnitAt(text, i + 1);
    i32 arg = -1;
    // %1 to %9 pick an argument by number, e.g. %2 the second; %s takes the next in turn, counted
    // apart from numbered ones. A % with no matching argument stays in the text.
    if (next >= '1' && next <= '9' && next - '1' < count) {
      arg = next - '1';
    } else if (next == 's' && sequential < count) {
      arg = sequential++;
    }
    if (arg < 0) {
      continue;
    }
    if (result.mData == nullptr) {
      // Reserved once, at the first directive, for the text plus every argument once, capped at
      // INT32_MAX - 2 bytes.
      result.Reserve(static_cast<i32>(std::min<i64>(2 * (static_cast<i64>(units) + argUnits), INT32_MAX - 2)));
    }
    result.Append(text.mData + 2 * copied, 2 * (i - copied));
    result.Append(args[arg]->mData, 2 * UnitCount(*args[arg]));
    // Copying resumes after the two directive units; ++i steps past the second.
    copied = i + 2;
    ++i;
  }
  // No directive matched, so the text is taken whole.
  if (copied == 0) {
    result = text;
  } else {
    result.Append(text.mData + 2 * copied, 2 * (units - copied));
  }
  mBytes.Swap(result);
  SetEncoding(unicode);
  // The joined result is brought to NFC.
  NormalizeUnicode(unicode, mBytes);
  return *this;
}

GString& GString::Format(const GString& inArg) {
  GArray<GString*> args;
  // A one-element array, so %1 and the first %s both insert inArg.
  args.Insert(0, const_cast<GString*>(&inArg));
  return Format(args);
}

i32 GString::ToInt() const {
  GBuffer ascii;
  GetBytes(ascii, GASCIIEncoding::GetInstance());
  // The long is cut to 32 bits through u32 and wraps modulo 2^32: 4294967295 becomes -1.
  return static_cast<i32>(static_cast<u32>(ascii.ToLong()));
}

i64 GString::ToInt64() const {
  GBuffer ascii;
  GetBytes(ascii, GASCIIEncoding::GetInstance());
  return ascii.ToInt64();
}

double GString::ToDouble() const {
  GBuffer ascii;
  GetBytes(ascii, GASCIIEncoding::GetInstance());
  return ascii.ToDouble();
}
