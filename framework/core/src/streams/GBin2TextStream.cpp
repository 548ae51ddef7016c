// GBin2TextStream: byte-order marks, and tokens, lines and quoted strings read in blocks of characters.
#include "core/GBin2TextStream.h"

#include <cstring>

#include "core/GBufferUtils.h"
#include "core/GEncoding.h"
#include "core/GPlatform.h"
#include "core/GPlatformEncoding.h"
#include "core/GString.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"
#include "streams/CharacterSearch.h"

namespace {
// UTF-16 in the other byte order is swapped in pieces of this many characters.
constexpr i32 kSwapCharacters = 256;

// Plain code values, compared with what CharacterAt returns. In a single-byte encoding that is the
// raw byte; in UTF-16 it is the host-order unit.
constexpr u16 kTab = '\t';
constexpr u16 kCR = '\r';
constexpr u16 kLF = '\n';
constexpr u16 kQuote = '"';
constexpr u16 kSingleQuote = '\'';
constexpr u16 kBackslash = '\\';

// True only when at least two bytes were read and the first two match. Used to test byte-order
// marks.
bool StartsWith(const GBuffer& inData, u8 inFirst, u8 inSecond) {
  return inData.mLength >= 2 && inData.mData[0] == inFirst && inData.mData[1] == inSecond;
}
}  // namespace

// Init reads and drops any byte-order mark at the source's current position, so constructing the
// stream already advances the source.
GBin2TextStream::GBin2TextStream(GBufferedInStream* inSource, GEncoding* inEncoding)
    : mSource(inSource), mEncoding(nullptr), mSwap(false), mUTF16(false), mWidth(1) {
  Init(inEncoding);
}

GBin2TextStream::~GBin2TextStream() = default;

GInStream* GBin2TextStream::Clone() { return nullptr; }

i32 GBin2TextStream::Peek(const u8*& outData) { return mSource->Peek(outData); }

i32 GBin2TextStream::Read(GBuffer& outData, i32 inCount) { return mSource->Read(outData, inCount); }

void GBin2TextStream::Rewind() {}

i32 GBin2TextStream::Unread(i32 inCount) { return mSource->Unread(inCount); }

void GBin2TextStream::Mark() { mSource->Mark(); }

i32 GBin2TextStream::ResetToMark() { return mSource->ResetToMark(); }

// Only a different encoding runs Init again, and Init looks for a byte-order mark at the current
// position, not at the start.
void GBin2TextStream::SetEncoding(GEncoding* inEncoding) {
  if (inEncoding != mEncoding)
    Init(inEncoding);
}

void GBin2TextStream::Init(GEncoding* inEncoding) {
  const bool bigEndianHost = GPlatform::IsBigEndian();
  mSwap = false;
  mUTF16 = false;
  mWidth = 1;
  GBuffer start;
  if (inEncoding != nullptr) {
    mEncoding = inEncoding;
    // An encoding counts as UTF-16 when "A" encodes to two bytes. A mark FF FE means little-endian
    // text, so it is swapped only on a big-endian host; FE FF means the reverse. Bytes that are
    // not a mark are put back.
    if (GString("A").GetBytes(inEncoding).mLength == 2) {
      mUTF16 = true;
      mWidth = 2;
      const i32 read = mSource->Read(start, 2);
      if (read == 2 && StartsWith(start, 0xFF, 0xFE))
        mSwap = bigEndianHost;
      else if (read == 2 && StartsWith(start, 0xFE, 0xFF))
        mSwap = !bigEndianHost;
      else if (read > 0)
        mSource->Unread(read);
    } else if (inEncoding == GUTF8Encoding::GetInstance()) {
      // Only the full UTF-8 mark EF BB BF is dropped. A shorter or different read, of up to three
      // bytes, is unread.
      const i32 read = mSource->Read(start, 3);
      if (!(read == 3 && StartsWith(start, 0xEF, 0xBB) && start.mData[2] == 0xBF) && read > 0)
        mSource->Unread(read);
    }
  } else {
    // With no encoding given, the system encoding is used unless a mark says otherwise. For
    // example, FE FF on a little-endian host gives true != false, so units are swapped.
    mEncoding = GPlatformEncoding::GetSystemEncoding();
    const i32 read = mSource->Read(start, 2);
    if (read == 2 && (StartsWith(start, 0xFF, 0xFE) || StartsWith(start, 0xFE, 0xFF))) {
      mEncoding = GUnicodeEncoding::GetInstance();
      mUTF16 = true;
      mWidth = 2;
      mSwap = StartsWith(start, 0xFE, 0xFF) != bigEndianHost;
    } else if (read > 0) {
      // The two bytes go back first, so that the three-byte UTF-8 mark is looked for from the same
      // start.
      mSource->Unread(read);
      const i32 read3 = mSource->Read(start, 3);
      if (read3 == 3 && StartsWith(start, 0xEF, 0xBB) && start.mData[2] == 0xBF)
        mEncoding = GUTF8Encoding::GetInstance();
      else if (read3 > 0)
        mSource->Unread(read3);
    }
  }
  // The sets are encoded in the chosen encoding, so blocks can be searched as raw characters of
  // mWidth bytes without decoding.
  EncodeDelimiters(" \t\n\r", mWhitespace);
  EncodeDelimiters(" \t", mBlanks);
  EncodeDelimiters("\n\r", mLineEnds);
  GBuffer lineEnd;
  EncodeDelimiters("\r", lineEnd);
  // If the encoding yields no character for CR, the plain value is used, and likewise for LF
  // below.
  mCRCharacter = lineEnd.mLength >= mWidth ? CharacterAt(lineEnd.mData, 0) : kCR;
  EncodeDelimiters("\n", lineEnd);
  mLFCharacter = lineEnd.mLength >= mWidth ? CharacterAt(lineEnd.mData, 0) : kLF;
  // The backslash and the double quote, as ReadQuotedString compares them: the values 0x5C and 0x22.
  mQuoteStops.SetLength(0);
  AppendCharacter(mQuoteStops, kBackslash);
  AppendCharacter(mQuoteStops, kQuote);
}

void GBin2TextStream::EncodeDelimiters(const char* inText, GBuffer& outBytes) const {
  GString(inText).GetBytes(outBytes, mEncoding);
}

// Returns the characters left in the source's current block without consuming them. An odd
// trailing byte is not counted, so a UTF-16 character split across blocks gives 0 here and is
// handled by ReadSplit. Swapped text is copied into mScratch, at most 256 characters at a time, so
// callers must skip no more than the returned count.
i32 GBin2TextStream::View(const u8*& outCharacters) {
  const u8* bytes = nullptr;
  const i32 available = mSource->Peek(bytes);
  const i32 count = mUTF16 ? available / 2 : available;
  outCharacters = bytes;
  if (!mSwap || count < 1)
    return count < 1 ? 0 : count;
  const i32 taken = count < kSwapCharacters ? count : kSwapCharacters;
  mScratch.Set(bytes, 2 * taken);
  GBufferUtils::SwapBytes16(mScratch);
  outCharacters = mScratch.mData;
  return taken;
}

// Reads one UTF-16 character through Read, which crosses block boundaries. Returns the bytes taken
// (0 to 2), already consumed. Single-byte text reaches here only at the end, so it returns 0.
i32 GBin2TextStream::ReadSplit(u16& outCharacter) {
  if (!mUTF16)
    return 0;
  const i32 read = mSource->Read(mScratch, 2);
  if (read < 2)
    return read < 0 ? 0 : read;
  if (mSwap)
    GBufferUtils::SwapBytes16(mScratch);
  outCharacter = CharacterAt(mScratch.mData, 0);
  return read;
}

bool GBin2TextStream::ReadCharacter(u16& outCharacter) {
  const u8* characters;
  if (View(characters) > 0) {
    outCharacter = CharacterAt(characters, 0);
    mSource->Skip(mWidth);
    return true;
  }
  return ReadSplit(outCharacter) == 2;
}

// The bytes taken by ReadSplit are unread, so peeking leaves the stream where it was.
bool GBin2TextStream::PeekCharacter(u16& outCharacter) {
  const u8* characters;
  if (View(characters) > 0) {
    outCharacter = CharacterAt(characters, 0);
    return true;
  }
  const i32 read = ReadSplit(outCharacter);
  if (read > 0)
    mSource->Unread(read);
  return read == 2;
}

// UTF-16 units are read unaligned, in host order, which is the order View leaves them in.
u16 GBin2TextStream::CharacterAt(const u8* inCharacters, i32 inIndex) const {
  if (!mUTF16)
    return inCharacters[inIndex];
  return CharacterSearch::UnitAt(inCharacters, inIndex);
}

// The set lengths are in bytes, so for UTF-16 they are halved into unit counts.
i32 GBin2TextStream::FindCharacter(const u8* inCharacters, i32 inCount, const GBuffer& inSet, bool inInSet) const {
  if (!mUTF16)
    return CharacterSearch::FindByte(inCharacters, inCount, inSet.mData, inSet.mLength, inInSet);
  return CharacterSearch::FindUnit(inCharacters, inCount, inSet.mData, inSet.mLength / 2, inInSet);
}

bool GBin2TextStream::InSet(u16 inCharacter, const GBuffer& inSet) const {
  if (!mUTF16)
    return CharacterSearch::ByteIn(static_cast<u8>(inCharacter), inSet.mData, inSet.mLength);
  return CharacterSearch::UnitIn(inCharacter, inSet.mData, inSet.mLength / 2);
}

// Returns the number of characters skipped. Each block is searched for the first character not in
// the set, and only the characters before it are consumed.
i32 GBin2TextStream::SkipWhitespace(bool inIncludeLineEnds) {
  const GBuffer& set = inIncludeLineEnds ? mWhitespace : mBlanks;
  i32 skipped = 0;
  for (;;) {
    const u8* characters;
    const i32 count = View(characters);
    if (count == 0) {
      u16 character;
      if (ReadSplit(character) < 2)
        return skipped;
      if (!InSet(character, set)) {
        mSource->Unread(2);
        return skipped;
      }
      ++skipped;
      continue;
    }
    // For example, with count 10 and index 3, 3 * mWidth bytes are skipped and skipped + 3 is
    // returned. With no such character, the whole block goes and the loop fetches the next one.
    const i32 index = FindCharacter(characters, count, set, false);
    mSource->Skip((index < 0 ? count : index) * mWidth);
    if (index >= 0)
      return skipped + index;
    skipped += count;
  }
}

bool GBin2TextStream::ReadToken(GString& outToken) {
  SkipWhitespace(true);
  return ReadUntil(mWhitespace, outToken);
}

// Collects the raw bytes before the first delimiter into mText and leaves the delimiter in the
// stream. Returns true when anything was available, even if the first character was a delimiter,
// so an empty line still counts as read.
bool GBin2TextStream::TakeUntil(const GBuffer& inDelimiters, bool inKeep) {
  if (mText.mLength != 0)
    mText.SetLength(0);
  bool delivered = false;
  for (;;) {
    const u8* characters;
    const i32 count = View(characters);
    if (count == 0) {
      u16 character;
      const i32 read = ReadSplit(character);
      // A lone trailing byte counts as delivered, but it is never appended.
      delivered = delivered || read > 0;
      if (read < 2)
        break;
      if (InSet(character, inDelimiters)) {
        mSource->Unread(2);
        break;
      }
      if (inKeep)
        mText.AppendUnit(character);
      continue;
    }
    delivered = true;
    const i32 index = FindCharacter(characters, count, inDelimiters, true);
    const i32 taken = index < 0 ? count : index;
    if (inKeep)
      mText.Append(characters, taken * mWidth);
    mSource->Skip(taken * mWidth);
    if (index >= 0)
      break;
  }
  return delivered;
}

bool GBin2TextStream::ReadUntil(const GBuffer& inDelimiters, GString& outText) {
  const bool delivered = TakeUntil(inDelimiters, true);
  // Undecodable bytes clear outText, but the result still reports whether anything was read.
  if (GString::CanDecode(mText, mEncoding))
    outText.Set(mText, mEncoding, true);
  else
    outText.Clear();
  return delivered;
}

// Consumes the delimiter that stopped TakeUntil. A CR also swallows one following LF. A lone LF is
// consumed and the result is inRead. For example, "ab\r\ncd" gives "ab" and leaves "cd".
bool GBin2TextStream::TakeLineEnd(bool inRead) {
  u16 character;
  if (!ReadCharacter(character) || character != mCRCharacter)
    return inRead;
  if (PeekCharacter(character) && character == mLFCharacter)
    mSource->Skip(mWidth);
  return true;
}

bool GBin2TextStream::ReadLine(GString& outLine) { return TakeLineEnd(ReadUntil(mLineEnds, outLine)); }

bool GBin2TextStream::SkipLine() { return TakeLineEnd(TakeUntil(mLineEnds, false)); }

void GBin2TextStream::AppendCharacter(GBuffer& ioText, u16 inCharacter) const {
  if (mUTF16)
    ioText.AppendUnit(inCharacter);
  else
    ioText.AppendByte(static_cast<u8>(inCharacter));
}

// Handles the character after a backslash. Quotes and backslash stand for themselves, and 'n'
// becomes the platform's newline (CR, LF or both). An unknown escape keeps its backslash, so "\q"
// stays as two characters.
void GBin2TextStream::AppendEscaped(u16 inCharacter) {
  switch (inCharacter) {
    case kQuote:
    case kSingleQuote:
    case kBackslash:
      AppendCharacter(mText, inCharacter);
      break;
    case 't':
      AppendCharacter(mText, kTab);
      break;
    case 'n':
      if (GBufferUtils::NewlineHasCR())
        AppendCharacter(mText, kCR);
      if (GBufferUtils::NewlineHasLF())
        AppendCharacter(mText, kLF);
      break;
    default:
      AppendCharacter(mText, kBackslash);
      AppendCharacter(mText, inCharacter);
      break;
  }
}

// Returns true only when the closing quote is found. At the end of the stream, the text read so
// far is still delivered, and false is returned.
bool GBin2TextStream::ReadQuotedString(GString& outText) {
  // Every way out after the opening quote replaces outText and its encoding at once, so it is cleared only
  // here (a string read again and again keeps its reference on the one encoding).
  u16 first;
  if (!PeekCharacter(first) || first != kQuote) {
    outText.Clear();
    return false;
  }
  // The opening quote was only peeked, so it is consumed here.
  mSource->Skip(mWidth);
  if (mText.mLength != 0)
    mText.SetLength(0);
  bool escaped = false;
  for (;;) {
    const u8* characters;
    const i32 count = View(characters);
    if (count == 0) {
      u16 c;
      if (ReadSplit(c) < 2)
        break;
      if (escaped) {
        escaped = false;
        AppendEscaped(c);
      } else if (c == kBackslash) {
        escaped = true;
      } else if (c == kQuote) {
        outText.TakeBytes(mText, mEncoding, true);
        return true;
      } else {
        AppendCharacter(mText, c);
      }
      continue;
    }
    i32 i = 0;
    // i is the scan position; run is where the next unappended plain run starts. An escape appends
    // its result directly and moves run past it.
    i32 run = 0;  // start of the plain characters not yet appended
    while (i < count) {
      if (escaped) {
        escaped = false;
        AppendEscaped(CharacterAt(characters, i));
        run = ++i;
        continue;
      }
      // The search starts at i, so found is relative to i. It stops only at a backslash or a
      // quote.
      const i32 found = FindCharacter(characters + i * mWidth, count - i, mQuoteStops, true);
      if (found < 0) {
        i = count;
        break;
      }
      i += found;
      // The plain run is appended without the stop character.
      mText.Append(characters + run * mWidth, (i - run) * mWidth);
      const u16 c = CharacterAt(characters, i);
      run = ++i;
      if (c == kBackslash) {
        escaped = true;
        continue;
      }
      // i now points past the closing quote. For example, in the block ab"c, found is 2, "ab" is
      // appended, and i becomes 3, so three characters are skipped and c stays in the stream.
      mSource->Skip(i * mWidth);
      outText.TakeBytes(mText, mEncoding, true);
      return true;
    }
    // Without a closing quote, the rest of the block is kept and the whole block consumed. escaped
    // may carry over to the next block.
    mText.Append(characters + run * mWidth, (count - run) * mWidth);
    mSource->Skip(count * mWidth);
  }
  // A backslash left at the end of the stream is kept as a literal.
  if (escaped)
    AppendCharacter(mText, kBackslash);
  outText.TakeBytes(mText, mEncoding, true);
  return false;
}
