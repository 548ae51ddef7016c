// The framework's byte string.
#include "core/GBuffer.h"

#include <locale.h>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

#include <boost/spirit/include/karma.hpp>
#include <boost/spirit/include/qi.hpp>

#include "core/GAllocator.h"
#include "core/GErrorCodes.h"
#include "core/GException.h"

// Shared buffer with no data; its text reads through sEmptyText.
const GBuffer GBuffer::kEmpty;

namespace {

// The text of every buffer without data: zero bytes, never written.
u8 sEmptyText[4] = {0, 0, 0, 0};

// Largest block size the capacity word can record; AdoptNewBlock keeps the owned flag (kOwnedBit)
// in the remaining bit.
constexpr i64 kMaxBlockSize = GBuffer::kSizeMask;
// Used by ClampInfinity so that infinities are formatted as the largest finite doubles; NaN
// compares false both ways and passes unchanged.
constexpr double kLargest = std::numeric_limits<double>::max();

// Blocks come from the process allocator and go back through FreeBlock with the same size, so a
// block's size must stay known in mCapacity.
u8* AllocateBlock(u32 inSize) { return static_cast<u8*>(GAllocator::GetInstance()->Allocate(inSize)); }

// Counts of zero or below do nothing, so an empty or null buffer never reaches memcpy.
void CopyBytes(void* inTarget, const void* inSource, i64 inCount) {
  if (inCount > 0)
    std::memcpy(inTarget, inSource, static_cast<size_t>(inCount));
}

// Used where source and target may share a block, such as an in-place Assign from part of this
// buffer or a tail shift in Replace.
void MoveBytes(void* inTarget, const void* inSource, i64 inCount) {
  if (inCount > 0)
    std::memmove(inTarget, inSource, static_cast<size_t>(inCount));
}

// A block size that must fit the 31 bits of the capacity word.
u32 CheckedSize(i64 inSize) {
  // The overflow check alone, shared by every path that sizes a block; it throws GMemoryException.
  if (inSize > kMaxBlockSize)
    throw GMemoryException();
  return static_cast<u32>(inSize);
}

// The block size for a need that grows: max(8, need + need / 3), at most the largest block.
u32 GrownSize(i64 inNeed) {
  // Called only to throw on a need that no block can hold. Example: need 30 gives 30 + 10 = 40;
  // need 4 gives 5, raised to 8.
  CheckedSize(inNeed);
  i64 size = inNeed + inNeed / 3;
  if (size < 8)
    size = 8;
  return static_cast<u32>(size > kMaxBlockSize ? kMaxBlockSize : size);
}

// A length read from a C string, which must fit an i32 together with its two reserved bytes.
i32 CStringLength(const char* inCString) {
  // Two bytes below the block limit are kept for the terminating zeros every owned block holds.
  const size_t length = std::strlen(inCString);
  if (length > static_cast<size_t>(kMaxBlockSize - 2))
    throw GMemoryException();
  return static_cast<i32>(length);
}

double ClampInfinity(double inValue) {
  if (inValue < -kLargest)
    return -kLargest;
  if (inValue > kLargest)
    return kLargest;
  return inValue;
}

// The "C" locale, used for number text whatever the process locale is.
locale_t CLocale() {
  // Created once, on first use; function-local static initialisation makes that first call safe
  // across threads. It is never freed.
  static const locale_t sLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return sLocale;
}

// The longest number text FormatDouble gives: its result buffer of 1024 bytes less the terminating NUL.
constexpr long kMaxNumberText = 1023;

// Skips the decimal digits at ioText and returns their value, or kMaxNumberText + 1 for any value above
// kMaxNumberText (so that a long run of digits cannot overflow).
long SkipNumber(const char*& ioText) {
  // Example: "1500" builds 1, 15, 150, 1500; 1500 is above 1023, so later digits leave it alone
  // and the result is 1024.
  long value = 0;
  for (; *ioText >= '0' && *ioText <= '9'; ++ioText)
    value = value > kMaxNumberText ? value : value * 10 + (*ioText - '0');
  return value > kMaxNumberText ? kMaxNumberText + 1 : value;
}

// True when inFormat holds exactly one fixed-point conversion (%[flags][width][.precision]f) and otherwise
// plain text and "%%", with a width and a precision whose text can fit the result: a width of at most 1023
// characters and a precision of at most 1021 digits ("0." and the digits). Larger ones are refused before the
// C library is asked, which would spend time and memory in proportion to them.
bool IsOneFixedConversion(const char* inFormat) {
  // Example: "%.2f%%" passes: '.', precision 2 and 'f' count one conversion, and "%%" is skipped.
  // "%d", "%lf" (no length modifiers are taken) and "%f %f" are refused. A lone '%' at the end
  // meets the NUL, which is not 'f'.
  int conversions = 0;
  for (const char* p = inFormat; *p != 0; ++p) {
    if (*p != '%')
      continue;
    ++p;
    if (*p == '%')
      continue;
    while (*p != 0 && std::strchr("-+ #0", *p) != nullptr)
      ++p;
    if (SkipNumber(p) > kMaxNumberText)
      return false;
    if (*p == '.') {
      ++p;
      if (SkipNumber(p) > kMaxNumberText - 2)
        return false;
    }
    if (*p != 'f' && *p != 'F')
      return false;
    ++conversions;
  }
  return conversions == 1;
}

// Drops trailing '0's and then a trailing '.' from a text that holds a '.'; returns the new length.
i32 TrimFractionZeros(const char* inText, i32 inLength) {
  // Text without a '.' is left alone, so "100" keeps its zeros; "12.500" becomes "12.5" and
  // "3.000" becomes "3".
  if (std::memchr(inText, '.', static_cast<size_t>(inLength)) == nullptr)
    return inLength;
  while (inLength > 0 && inText[inLength - 1] == '0')
    --inLength;
  if (inLength > 0 && inText[inLength - 1] == '.')
    --inLength;
  return inLength;
}

// The precision SetDouble hands to its generator policy for the duration of one call.
thread_local unsigned tFixedPrecision = 0;

// Fixed notation at tFixedPrecision digits, without trailing zeros in the fraction.
template <typename T>
struct FixedPolicy : boost::spirit::karma::real_policies<T> {
  static int floatfield(T) { return boost::spirit::karma::real_policies<T>::fmtflags::fixed; }
  static unsigned precision(T) { return tFixedPrecision; }
  static bool trailing_zeros(T) { return false; }

  // The fraction's digits after as many leading zeros as make inDigits digits. The generator's own form counts
  // digits with log10, which rounds 10^15 - 1 up to 15 and so drops a leading zero at precision 16; here they are
  // counted against exact powers of ten (inFraction is a whole number below 10^inDigits).
  template <typename OutputIterator>
  static bool fraction_part(OutputIterator& ioSink, T inFraction, unsigned inDigits, unsigned inPrecision) {
    // Example: inFraction 5 with inDigits 3 counts one digit, writes "00" and then "5", giving
    // ".005".
    unsigned digits = 1;
    for (T limit = 10; digits < inDigits && inFraction >= limit; limit *= 10)
      ++digits;
    bool ok = true;
    for (; ok && digits < inDigits; ++digits)
      ok = boost::spirit::karma::char_inserter<>::call(ioSink, '0');
    // At precision 0 only the padding loop runs, and it writes nothing because inDigits is then 0.
    if (inPrecision != 0 && ok)
      ok = boost::spirit::karma::int_inserter<10>::call(ioSink, inFraction);
    return ok;
  }
};

// Bytes 8 to 11, 13 and 32 count as white space; form feed (12) does not.
bool IsFrameworkWhitespace(u8 inByte) {
  return inByte == 8 || inByte == 9 || inByte == 10 || inByte == 11 || inByte == 13 || inByte == 32;
}

}  // namespace

// The source size length + 1 also copies the string's NUL into the first reserved byte.
GBuffer::GBuffer(const char* inCString) : GBuffer() {
  if (inCString != nullptr) {
    const i32 length = CStringLength(inCString);
    Assign(inCString, length, length + 1);
  }
}

// Copies exactly inLength bytes; null data or a length below 1 gives an empty buffer.
GBuffer::GBuffer(const void* inData, i32 inLength) : GBuffer() { Set(inData, inLength); }

GBuffer::GBuffer(int inValue) : GBuffer() { SetInt(inValue); }

// The longest long long, with its sign, is 20 characters, so 32 bytes always hold it.
GBuffer::GBuffer(long long inValue) : GBuffer() {
  char text[32];
  const int length = std::snprintf(text, sizeof(text), "%lld", inValue);
  Assign(text, length, length + 1);
}

GBuffer::GBuffer(const GBuffer& inFormat, double inValue) : GBuffer() { FormatDouble(inFormat, inValue); }

// Goes through operator=, so copying a borrowed buffer borrows the same bytes.
GBuffer::GBuffer(const GBuffer& inOther) : GBuffer() { *this = inOther; }

// Only an owned block is freed; borrowed bytes belong to their source.
GBuffer::~GBuffer() { FreeBlock(); }

GBuffer& GBuffer::operator=(const GBuffer& inOther) {
  if (this == &inOther)
    return *this;
  // An owned source is copied deeply, with its two reserved bytes.
  if (inOther.IsOwned()) {
    Assign(inOther.mData, inOther.mLength, inOther.mLength + 2);
    return *this;
  }
  // A borrowed, non-empty source is shared: same pointer, length and capacity, with the owned bit
  // clear. The source bytes must therefore outlive both buffers.
  if (inOther.mData != nullptr && inOther.mLength >= 1) {
    FreeBlock();
    mData = inOther.mData;
    mLength = inOther.mLength;
    mCapacity = inOther.mCapacity;
    return *this;
  }
  // An empty source empties this buffer but keeps its block for reuse.
  mLength = 0;
  return *this;
}

// Null empties the buffer; otherwise the bytes and the NUL are copied.
GBuffer& GBuffer::operator=(const char* inCString) {
  if (inCString == nullptr) {
    mLength = 0;
    return *this;
  }
  const i32 length = CStringLength(inCString);
  Assign(inCString, length, length + 1);
  return *this;
}

// Core of every copy. inSourceSize may exceed inLength so that terminating bytes come along.
// Example: inLength 5 and source size 6 give need 7 and copy 6 bytes. An owned block that is large
// enough is reused and never shrunk; otherwise a block of exactly need bytes replaces it.
i32 GBuffer::Assign(const void* inData, i32 inLength, i32 inSourceSize) {
  if (inData == nullptr || inLength < 1) {
    mLength = 0;
    return 0;
  }
  const u32 need = CheckedSize(static_cast<i64>(inLength) + 2);
  const i64 copied = inSourceSize < static_cast<i64>(need) ? inSourceSize : need;
  if (IsOwned() && CapacitySize() >= need) {
    MoveBytes(mData, inData, copied);
  } else {
    u8* block = AllocateBlock(need);
    CopyBytes(block, inData, copied);
    AdoptNewBlock(block, need);
  }
  mLength = inLength;
  return inLength;
}

i32 GBuffer::Set(const void* inData, i32 inLength) { return Assign(inData, inLength, inLength); }

// Borrows the C string without copying. Its capacity counts the NUL, so GetCString can return the
// string itself. An empty string empties the buffer and keeps its current block.
void GBuffer::SetReference(const char* inCString) {
  const i32 length = CStringLength(inCString);
  if (length == 0) {
    mLength = 0;
    return;
  }
  FreeBlock();
  mData = reinterpret_cast<u8*>(const_cast<char*>(inCString));
  mLength = length;
  mCapacity = static_cast<u32>(length) + 1;
}

// Exchanges all three fields, ownership included; nothing is allocated or copied.
void GBuffer::Swap(GBuffer& ioOther) {
  u8* data = mData;
  mData = ioOther.mData;
  ioOther.mData = data;
  const i32 length = mLength;
  mLength = ioOther.mLength;
  ioOther.mLength = length;
  const u32 capacity = mCapacity;
  mCapacity = ioOther.mCapacity;
  ioOther.mCapacity = capacity;
}

void GBuffer::SetInt(int inValue) {
  // Sixteen bytes hold any 32-bit int with its sign (11 characters at most).
  char text[16];
  const int length = std::snprintf(text, sizeof(text), "%d", inValue);
  Assign(text, length, length + 1);
}

void GBuffer::FormatDouble(const GBuffer& inFormat, double inValue) {
  const double value = ClampInfinity(inValue);
  const char* format = inFormat.GetCString();
  // An empty format gives an empty buffer, not an error.
  if (*format == 0) {
    mLength = 0;
    return;
  }
  if (!IsOneFixedConversion(format))
    throw GSimpleException(GError::kInvalidParameter);
  char text[1024];
  // Switches this thread to the "C" locale so the decimal point is '.', then restores the previous
  // locale at once.
  const locale_t previous = uselocale(CLocale());
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  int length = std::snprintf(text, sizeof(text), format, value);
#pragma GCC diagnostic pop
  uselocale(previous);
  // Example: "%.3f" with 2.5 prints "2.500", which is stored as "2.5" without a NUL, since the
  // source size equals the length.
  if (length < 0)
    length = 0;
  // A text that did not fit would be a cut number: refused rather than stored.
  if (length > kMaxNumberText)
    throw GSimpleException(GError::kInvalidParameter);
  length = TrimFractionZeros(text, length);
  Assign(text, length, length);
}

void GBuffer::SetDouble(double inValue, u32 inPrecision) {
  namespace karma = boost::spirit::karma;
  const double value = ClampInfinity(inValue);
  // Precision is capped at 16 digits.
  tFixedPrecision = inPrecision < 16 ? inPrecision : 16;
  std::string text;
  // The largest double has 309 integer digits, so 320 bytes hold it with a sign and the NUL.
  if (std::fabs(value) >= 1e308) {
    // The generator's power-of-ten table ends at 1e308; such values are integers and are printed exactly.
    char digits[320];
    const locale_t previous = uselocale(CLocale());
    const int count = std::snprintf(digits, sizeof(digits), "%.0f", value);
    uselocale(previous);
    text.assign(digits, static_cast<size_t>(count));
  } else {
    const karma::real_generator<double, FixedPolicy<double>> generator;
    // A failed generation leaves an empty text, so the buffer becomes empty.
    if (!karma::generate(std::back_inserter(text), generator, value))
      text.clear();
  }
  i32 length = static_cast<i32>(text.size());
  length = TrimFractionZeros(text.data(), length);
  // Text that comes out as "-0" is stored as "0".
  if (length == 2 && text[0] == '-' && text[1] == '0') {
    length = 1;
    text[0] = '0';
  }
  Assign(text.data(), length, length);
}

void GBuffer::Reserve(i32 inSize) {
  // Negative sizes are ignored. The block never shrinks, and a borrowed buffer whose capacity
  // already suffices stays borrowed.
  if (inSize < 0)
    return;
  const u32 need = CheckedSize(static_cast<i64>(inSize) + 2);
  if (need <= CapacitySize())
    return;
  // A borrowed buffer may hold more bytes than the size asked for; they all move along.
  const u32 size = need > static_cast<u32>(mLength) + 2 ? need : static_cast<u32>(mLength) + 2;
  u8* block = AllocateBlock(size);
  CopyBytes(block, mData, mLength);
  AdoptNewBlock(block, size);
}

void GBuffer::SetLength(i32 inLength) {
  // Bytes between the old and the new length are whatever the block holds; this method does not
  // write them.
  Reserve(inLength);
  mLength = inLength;
}

const char* GBuffer::GetCString() const {
  // Null data, or a borrowed empty buffer, reads as the shared zero text and allocates nothing.
  if (mData == nullptr || (mLength == 0 && !IsOwned()))
    return reinterpret_cast<const char*>(sEmptyText);
  if (!IsOwned()) {
    // Borrowed bytes already followed by a NUL within their capacity are returned as they are;
    // otherwise they become an owned, terminated copy.
    if (CapacitySize() > static_cast<u32>(mLength) && mData[mLength] == 0)
      return reinterpret_cast<const char*>(mData);
    MakeOwnedTerminated();
    return reinterpret_cast<const char*>(mData);
  }
  // An owned block always has two spare bytes past the length. Both are zeroed, so the text also
  // ends when read as the 16-bit units the Unit methods use.
  mData[mLength] = 0;
  mData[mLength + 1] = 0;
  return reinterpret_cast<const char*>(mData);
}

u8* GBuffer::GetWritableData() {
  if (mData == nullptr || (mLength == 0 && !IsOwned()))
    return sEmptyText;
  // A borrowed buffer is always copied first, so writes never reach the borrowed source.
  if (!IsOwned()) {
    MakeOwnedTerminated();
    return mData;
  }
  mData[mLength] = 0;
  mData[mLength + 1] = 0;
  return mData;
}

void GBuffer::AppendGrowing(const void* inData, i32 inLength) {
  if (inData == nullptr || inLength < 1)
    return;
  // Example: length 10 plus 20 bytes needs 32, so a new block gets GrownSize(32) = 42 bytes.
  const i64 need = static_cast<i64>(mLength) + inLength + 2;
  CheckedSize(need);
  if (IsOwned() && CapacitySize() >= need) {
    MoveBytes(mData + mLength, inData, inLength);
    mLength += inLength;
    return;
  }
  const u32 size = GrownSize(need);
  u8* block = AllocateBlock(size);
  CopyBytes(block, mData, mLength);
  CopyBytes(block + mLength, inData, inLength);
  AdoptNewBlock(block, size);
  mLength += inLength;
}

GBuffer& GBuffer::operator+=(const GBuffer& inOther) {
  Append(inOther.mData, inOther.mLength);
  return *this;
}

// Positions are not checked: inPos and inPos + inCount must lie within the current length.
// Example: "abcdef" with Replace(1, 2, "XYZW", 4) has new length 8; the tail "def" moves to 5,
// giving "aXYZWdef".
void GBuffer::Replace(i32 inPos, i32 inCount, const void* inData, i32 inLength) {
  if (inData == nullptr || inLength < 0)
    inLength = 0;
  const i64 newLength = static_cast<i64>(mLength) - inCount + inLength;
  const i64 need = newLength + 2;
  CheckedSize(need);
  const i32 tail = mLength - inPos - inCount;
  if (IsOwned() && CapacitySize() >= need) {
    const u8* source = static_cast<const u8*>(inData);
    // The new bytes count as overlapping when they fall anywhere inside this block's capacity.
    if (inLength > 0 && source < mData + CapacitySize() && source + inLength > mData) {
      // The new bytes lie in this block and would move with the tail.
      const GBuffer copy(inData, inLength);
      Replace(inPos, inCount, copy.mData, inLength);
      return;
    }
    MoveBytes(mData + inPos + inLength, mData + inPos + inCount, tail);
    CopyBytes(mData + inPos, inData, inLength);
    mLength = static_cast<i32>(newLength);
    return;
  }
  // A borrowed or too-small buffer is rebuilt in a new block from three pieces: head, new bytes
  // and tail.
  const u32 size = GrownSize(need);
  u8* block = AllocateBlock(size);
  CopyBytes(block, mData, inPos);
  CopyBytes(block + inPos, inData, inLength);
  CopyBytes(block + inPos + inLength, mData + inPos + inCount, tail);
  AdoptNewBlock(block, size);
  mLength = static_cast<i32>(newLength);
}

void GBuffer::Replace(i32 inPos, i32 inCount, const GBuffer& inData) {
  Replace(inPos, inCount, inData.mData, inData.mLength);
}

void GBuffer::Remove(i32 inPos, i32 inCount) { Replace(inPos, inCount, nullptr, 0); }

bool GBuffer::ReplaceAll(i32 inFrom, const GBuffer& inFind, const GBuffer& inReplace) {
  // An empty pattern would be found at every position without end, so it replaces nothing.
  if (inFind.IsEmpty())
    return false;
  // When a pattern or its replacement is this buffer, copies are taken first, because each Replace
  // changes the bytes being searched.
  if (&inFind == this || &inReplace == this) {
    const GBuffer find(inFind);
    const GBuffer replace(inReplace);
    return ReplaceAll(inFrom, find, replace);
  }
  bool found = false;
  for (i32 pos = Find(inFind, inFrom); pos >= 0; pos = Find(inFind, pos)) {
    Replace(pos, inFind.mLength, inReplace.mData, inReplace.mLength);
    // The search resumes after the inserted text, so it is never searched again. Example: "a.b.c"
    // with "." replaced by "" finds 1, then 2, giving "abc".
    pos += inReplace.IsEmpty() ? 0 : inReplace.mLength;
    found = true;
  }
  return found;
}

bool GBuffer::ReplaceByte(i32 inFrom, u8 inOld, u8 inNew) {
  if (inFrom >= mLength)
    return false;
  // GetWritableData, which copies a borrowed buffer, is reached only when there is a byte to
  // change.
  const i32 first = FindByte(inOld, inFrom);
  if (first < 0)
    return false;
  u8* data = GetWritableData();
  for (i32 i = first; i < mLength; ++i) {
    if (data[i] == inOld)
      data[i] = inNew;
  }
  return true;
}

i32 GBuffer::Find(const GBuffer& inWhat, i32 inFrom, bool inUnits) const {
  const i32 whatLength = inWhat.mData == nullptr ? 0 : inWhat.mLength;
  // An empty pattern matches at 0 whatever inFrom is.
  if (whatLength == 0)
    return 0;
  if (IsEmpty() || mLength < whatLength)
    return -1;
  const u8* what = inWhat.mData;
  // In unit mode, inFrom and the result count 16-bit units and matches start only at even byte
  // offsets. Example: length 10 with a 4-byte pattern tries units 0 to 3.
  if (inUnits) {
    const i32 last = (mLength - whatLength) / 2;
    for (i32 unit = inFrom; unit <= last; ++unit) {
      if (std::memcmp(mData + 2 * static_cast<i64>(unit), what, static_cast<size_t>(whatLength)) == 0)
        return unit;
    }
    return -1;
  }
  if (inFrom > mLength - whatLength)
    return -1;
  const void* hit =
      memmem(mData + inFrom, static_cast<size_t>(mLength - inFrom), what, static_cast<size_t>(whatLength));
  return hit == nullptr ? -1 : static_cast<i32>(static_cast<const u8*>(hit) - mData);
}

i32 GBuffer::FindByte(u8 inByte, i32 inFrom) const {
  if (inFrom >= mLength)
    return -1;
  const void* hit = std::memchr(mData + inFrom, inByte, static_cast<size_t>(mLength - inFrom));
  return hit == nullptr ? -1 : static_cast<i32>(static_cast<const u8*>(hit) - mData);
}

i32 GBuffer::FindUnit(u16 inUnit, i32 inFrom) const {
  const i32 units = mLength / 2;
  for (i32 i = inFrom; i < units; ++i) {
    u16 unit;
    // Copied out through memcpy, so odd addresses are never read as u16; units are in native byte
    // order, and an odd last byte is ignored.
    std::memcpy(&unit, mData + 2 * static_cast<i64>(i), 2);
    if (unit == inUnit)
      return i;
  }
  return -1;
}

namespace {

// A set of byte values as a bit map.
struct ByteSet {
  // 256 bits in eight words: the byte's top three bits pick the word, its low five the bit.
  // Example: 'A' (65) is word 2, bit 1.
  u32 mBits[8] = {};
  ByteSet(const void* inSet, i32 inCount) {
    const u8* set = static_cast<const u8*>(inSet);
    for (i32 i = 0; i < inCount; ++i)
      mBits[set[i] >> 5] |= 1u << (set[i] & 31);
  }
  bool Has(u8 inByte) const { return (mBits[inByte >> 5] >> (inByte & 31)) & 1; }
};

bool HasUnit(const u16* inSet, i32 inCount, u16 inUnit) {
  for (i32 i = 0; i < inCount; ++i) {
    if (inSet[i] == inUnit)
      return true;
  }
  return false;
}

}  // namespace

i32 GBuffer::FindFirstOf(const void* inSet, i32 inCount, i32 inFrom) const {
  // An empty set matches nothing.
  if (inCount < 1 || inFrom >= mLength)
    return -1;
  const ByteSet set(inSet, inCount);
  for (i32 i = inFrom; i < mLength; ++i) {
    if (set.Has(mData[i]))
      return i;
  }
  return -1;
}

i32 GBuffer::FindFirstUnitOf(const u16* inSet, i32 inCount, i32 inFrom) const {
  const i32 units = mLength / 2;
  if (inCount < 1 || inFrom >= units)
    return -1;
  for (i32 i = inFrom; i < units; ++i) {
    u16 unit;
    std::memcpy(&unit, mData + 2 * static_cast<i64>(i), 2);
    if (HasUnit(inSet, inCount, unit))
      return i;
  }
  return -1;
}

i32 GBuffer::FindFirstNotOf(const void* inSet, i32 inCount, i32 inFrom) const {
  if (inFrom >= mLength)
    return -1;
  // With an empty set every byte qualifies, so the start position is returned.
  if (inCount < 1)
    return inFrom;
  const ByteSet set(inSet, inCount);
  for (i32 i = inFrom; i < mLength; ++i) {
    if (!set.Has(mData[i]))
      return i;
  }
  return -1;
}

i32 GBuffer::FindFirstUnitNotOf(const u16* inSet, i32 inCount, i32 inFrom) const {
  const i32 units = mLength / 2;
  if (inFrom >= units)
    return -1;
  if (inCount < 1)
    return inFrom;
  for (i32 i = inFrom; i < units; ++i) {
    u16 unit;
    std::memcpy(&unit, mData + 2 * static_cast<i64>(i), 2);
    if (!HasUnit(inSet, inCount, unit))
      return i;
  }
  return -1;
}

i32 GBuffer::ReverseFindByte(u8 inByte, i32 inLimit) const {
  // inLimit is inclusive and clamped to the last byte. Example: length 5 with limit 10 searches
  // all 5 bytes.
  const i32 start = inLimit < mLength - 1 ? inLimit : mLength - 1;
  if (start < 0)
    return -1;
  const void* hit = memrchr(mData, inByte, static_cast<size_t>(start) + 1);
  return hit == nullptr ? -1 : static_cast<i32>(static_cast<const u8*>(hit) - mData);
}

i32 GBuffer::ReverseFindUnit(u16 inUnit, i32 inLimit) const {
  const i32 units = mLength / 2;
  for (i32 i = inLimit < units - 1 ? inLimit : units - 1; i >= 0; --i) {
    u16 unit;
    std::memcpy(&unit, mData + 2 * static_cast<i64>(i), 2);
    if (unit == inUnit)
      return i;
  }
  return -1;
}

GBuffer GBuffer::Mid(i32 inPos, i32 inCount) const {
  GBuffer part;
  Mid(part, inPos, inCount);
  return part;
}

void GBuffer::Mid(GBuffer& outPart, i32 inPos, i32 inCount) const {
  // Example: "hello" with Mid(1, 10) gives "ello"; a count of -1 takes the rest, and other
  // negative counts give an empty part. The part gets a copy of the bytes.
  if (inPos >= mLength) {
    outPart.mLength = 0;
    return;
  }
  const i32 rest = mLength - inPos;
  i32 count = inCount;
  if (inCount == -1 || inCount > rest)
    count = rest;
  else if (inCount < 0)
    count = 0;
  outPart.Set(mData + inPos, count);
}

// Reads in the "C" locale from the terminated text: leading white space, a sign and digits up to
// the first other character. Out-of-range values follow strtoll.
i64 GBuffer::ToLong() const { return strtoll_l(GetCString(), nullptr, 10, CLocale()); }

i64 GBuffer::ToInt64() const {
  // The content is read up to its end or its first NUL, which is what the terminated view holds.
  const u8* p = IsEmpty() ? sEmptyText : mData;
  const u8* end = p + (IsEmpty() ? 0 : mLength);
  while (p < end && IsFrameworkWhitespace(*p))
    ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  // Digits accumulate in unsigned arithmetic; the sign is applied by negating at the end.
  u64 value = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p)
    value = value * 10 + static_cast<u64>(*p - '0');
  return static_cast<i64>(negative ? 0 - value : value);
}

double GBuffer::ToDouble() const {
  if (IsEmpty())
    return 0.0;
  // Parses a number from the first byte, with no skipping of white space. Text after the number is
  // ignored ("2.5kg" gives 2.5), and text that does not start as a number gives 0.
  const char* first = reinterpret_cast<const char*>(mData);
  const char* last = first + mLength;
  double value = 0.0;
  if (!boost::spirit::qi::parse(first, last, boost::spirit::qi::double_, value))
    return 0.0;
  return value;
}

// Leaves the fields alone; each caller sets them again right after.
void GBuffer::FreeBlock() {
  if (IsOwned())
    GAllocator::GetInstance()->Free(mData, CapacitySize());
}

// Callers copy the old bytes into inBlock before calling this, since it frees the old block first.
void GBuffer::AdoptNewBlock(u8* inBlock, u32 inSize) {
  FreeBlock();
  mData = inBlock;
  mCapacity = inSize | kOwnedBit;
}

void GBuffer::MakeOwnedTerminated() const {
  // Called from const readers, so it goes through const_cast. The whole borrowed capacity is
  // copied, then the two reserved bytes are zeroed.
  GBuffer* self = const_cast<GBuffer*>(this);
  self->Assign(mData, mLength, static_cast<i32>(CapacitySize()));
  mData[mLength] = 0;
  mData[mLength + 1] = 0;
}

void GBuffer::GrowForOneMore(i32 inUnitBytes) {
  // Room for one more unit of inUnitBytes plus a third, at least 8, plus the two reserved bytes.
  // Example: length 9 with 2-byte units gives 11, then 14, then a block of 16. The length itself
  // is unchanged.
  const i64 after = static_cast<i64>(mLength) + inUnitBytes;
  CheckedSize(after + 2);
  i64 size = after + after / 3;
  if (size < 8)
    size = 8;
  if (size > kMaxBlockSize - 2)
    size = kMaxBlockSize - 2;
  const u32 blockSize = static_cast<u32>(size) + 2;
  u8* block = AllocateBlock(blockSize);
  CopyBytes(block, mData, mLength);
  AdoptNewBlock(block, blockSize);
}

// Copies the left operand, then appends the right.
GBuffer operator+(const GBuffer& inLeft, const GBuffer& inRight) {
  GBuffer sum(inLeft);
  sum += inRight;
  return sum;
}
