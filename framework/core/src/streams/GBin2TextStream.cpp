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

namespace {
// Characters per read: whitespace is skipped in short reads, text is read in longer ones.
constexpr i32 kSkipCharacters = 20;
constexpr i32 kTextCharacters = 256;

constexpr u16 kTab = '\t';
constexpr u16 kCR = '\r';
constexpr u16 kLF = '\n';
constexpr u16 kQuote = '"';
constexpr u16 kSingleQuote = '\'';
constexpr u16 kBackslash = '\\';

bool StartsWith(const GBuffer& inData, u8 inFirst, u8 inSecond) {
  return inData.mLength >= 2 && inData.mData[0] == inFirst && inData.mData[1] == inSecond;
}
}  // namespace

GBin2TextStream::GBin2TextStream(GBufferedInStream* inSource, GEncoding* inEncoding)
    : mSource(inSource), mEncoding(nullptr), mSwap(false), mUTF16(false), mWidth(1) {
  Init(inEncoding);
}

GBin2TextStream::~GBin2TextStream() = default;

GInStream* GBin2TextStream::Clone() { return nullptr; }

i32 GBin2TextStream::Read(GBuffer& outData, i32 inCount) { return mSource->Read(outData, inCount); }

void GBin2TextStream::Rewind() {}

i32 GBin2TextStream::Unread(i32 inCount) { return mSource->Unread(inCount); }

void GBin2TextStream::Mark() { mSource->Mark(); }

i32 GBin2TextStream::ResetToMark() { return mSource->ResetToMark(); }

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
      const i32 read = mSource->Read(start, 3);
      if (!(read == 3 && StartsWith(start, 0xEF, 0xBB) && start.mData[2] == 0xBF) && read > 0)
        mSource->Unread(read);
    }
  } else {
    mEncoding = GPlatformEncoding::GetSystemEncoding();
    const i32 read = mSource->Read(start, 2);
    if (read == 2 && (StartsWith(start, 0xFF, 0xFE) || StartsWith(start, 0xFE, 0xFF))) {
      mEncoding = GUnicodeEncoding::GetInstance();
      mUTF16 = true;
      mWidth = 2;
      mSwap = StartsWith(start, 0xFE, 0xFF) != bigEndianHost;
    } else if (read > 0) {
      mSource->Unread(read);
      const i32 read3 = mSource->Read(start, 3);
      if (read3 == 3 && StartsWith(start, 0xEF, 0xBB) && start.mData[2] == 0xBF)
        mEncoding = GUTF8Encoding::GetInstance();
      else if (read3 > 0)
        mSource->Unread(read3);
    }
  }
  EncodeDelimiters(" \t\n\r", mWhitespace);
  EncodeDelimiters(" \t", mBlanks);
  EncodeDelimiters("\n\r", mLineEnds);
  EncodeDelimiters("\r", mCR);
  EncodeDelimiters("\n", mLF);
}

void GBin2TextStream::EncodeDelimiters(const char* inText, GBuffer& outBytes) const {
  GString(inText).GetBytes(outBytes, mEncoding);
}

i32 GBin2TextStream::ReadCharacters(GBuffer& outData, i32 inCharacters) {
  const i32 read = mSource->Read(outData, inCharacters * mWidth);
  if (read < 1)
    return 0;
  if (mUTF16) {
    if (outData.mLength % 2 != 0)
      outData.SetLength(outData.mLength - 1);
    if (mSwap)
      GBufferUtils::SwapBytes16(outData);
  }
  return read;
}

u16 GBin2TextStream::CharacterAt(const GBuffer& inData, i32 inIndex) const {
  if (!mUTF16)
    return inData.mData[inIndex];
  u16 unit;
  std::memcpy(&unit, inData.mData + 2 * inIndex, 2);
  return unit;
}

i32 GBin2TextStream::FindCharacter(const GBuffer& inData, const GBuffer& inSet, bool inInSet) const {
  if (!mUTF16) {
    const u8* set = inSet.mData;
    const i32 setCount = inSet.mLength;
    for (i32 i = 0; i < inData.mLength; ++i) {
      const u8 c = inData.mData[i];
      bool found = false;
      for (i32 k = 0; k < setCount && !found; ++k)
        found = set[k] == c;
      if (found == inInSet)
        return i;
    }
    return -1;
  }
  const i32 count = inData.mLength / 2;
  const i32 setCount = inSet.mLength / 2;
  u16 set[8];
  const i32 kept = setCount < 8 ? setCount : 8;
  for (i32 k = 0; k < kept; ++k)
    set[k] = CharacterAt(inSet, k);
  for (i32 i = 0; i < count; ++i) {
    const u16 c = CharacterAt(inData, i);
    bool found = false;
    for (i32 k = 0; k < kept && !found; ++k)
      found = set[k] == c;
    for (i32 k = kept; k < setCount && !found; ++k)
      found = CharacterAt(inSet, k) == c;
    if (found == inInSet)
      return i;
  }
  return -1;
}

void GBin2TextStream::PutBack(i32 inRead, i32 inIndex) {
  const i32 back = inRead - inIndex * mWidth;
  if (back > 0)
    mSource->Unread(back);
}

i32 GBin2TextStream::SkipWhitespace(bool inIncludeLineEnds) {
  const GBuffer& set = inIncludeLineEnds ? mWhitespace : mBlanks;
  i32 skipped = 0;
  for (;;) {
    const i32 read = ReadCharacters(mScratch, kSkipCharacters);
    if (read == 0)
      return skipped;
    const i32 index = FindCharacter(mScratch, set, false);
    if (index >= 0) {
      PutBack(read, index);
      return skipped + index;
    }
    skipped += mScratch.mLength / mWidth;
  }
}

bool GBin2TextStream::ReadToken(GString& outToken) {
  SkipWhitespace(true);
  return ReadUntil(mWhitespace, outToken);
}

bool GBin2TextStream::ReadUntil(const GBuffer& inDelimiters, GString& outText) {
  if (mText.mLength != 0)
    mText.SetLength(0);
  bool delivered = false;
  for (;;) {
    const i32 read = ReadCharacters(mScratch, kTextCharacters);
    if (read == 0)
      break;
    delivered = true;
    const i32 index = FindCharacter(mScratch, inDelimiters, true);
    if (index >= 0) {
      mText.Append(mScratch.mData, index * mWidth);
      PutBack(read, index);
      break;
    }
    mText.Append(mScratch.mData, mScratch.mLength);
  }
  if (GString::CanDecode(mText, mEncoding))
    outText.Set(mText, mEncoding, true);
  else
    outText.Clear();
  return delivered;
}

bool GBin2TextStream::ReadLine(GString& outLine) {
  const bool result = ReadUntil(mLineEnds, outLine);
  const i32 read = ReadCharacters(mScratch, 1);
  if (read == 0 || mScratch.mLength < mWidth)
    return result;
  if (CharacterAt(mScratch, 0) != CharacterAt(mCR, 0))
    return result;
  const i32 next = ReadCharacters(mScratch, 1);
  if (next > 0 && !(mScratch.mLength >= mWidth && CharacterAt(mScratch, 0) == CharacterAt(mLF, 0)))
    mSource->Unread(next);
  return true;
}

void GBin2TextStream::AppendCharacter(GBuffer& ioText, u16 inCharacter) const {
  if (mUTF16)
    ioText.AppendUnit(inCharacter);
  else
    ioText.AppendByte(static_cast<u8>(inCharacter));
}

bool GBin2TextStream::ReadQuotedString(GString& outText) {
  outText.Clear();
  const i32 first = ReadCharacters(mScratch, 1);
  if (first == 0)
    return false;
  if (mScratch.mLength < mWidth || CharacterAt(mScratch, 0) != kQuote) {
    mSource->Unread(first);
    return false;
  }
  if (mText.mLength != 0)
    mText.SetLength(0);
  bool escaped = false;
  for (;;) {
    const i32 read = ReadCharacters(mScratch, kTextCharacters);
    if (read == 0)
      break;
    const i32 count = mScratch.mLength / mWidth;
    i32 run = 0;  // start of the plain characters not yet appended
    for (i32 i = 0; i < count; ++i) {
      const u16 c = CharacterAt(mScratch, i);
      if (escaped) {
        escaped = false;
        run = i + 1;
        switch (c) {
          case kQuote:
          case kSingleQuote:
          case kBackslash:
            AppendCharacter(mText, c);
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
            AppendCharacter(mText, c);
            break;
        }
        continue;
      }
      if (c != kBackslash && c != kQuote)
        continue;
      mText.Append(mScratch.mData + run * mWidth, (i - run) * mWidth);
      run = i + 1;
      if (c == kBackslash) {
        escaped = true;
        continue;
      }
      PutBack(read, i + 1);
      outText.Set(mText, mEncoding, true);
      return true;
    }
    mText.Append(mScratch.mData + run * mWidth, (count - run) * mWidth);
  }
  if (escaped)
    AppendCharacter(mText, kBackslash);
  outText.Set(mText, mEncoding, true);
  return false;
}
