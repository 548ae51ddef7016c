// Tests that the text reader, the text writer and the dictionary keys give, on random and edge inputs, byte for
// byte what their reference forms kept here give: a reader that reads ahead in blocks of characters and puts
// back what it read too far, and a writer that quotes through UTF-16 text; and that the two forms of the
// character search agree.
#include "CharacterSearch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "TextStreamTest.h"
#include "core/GASCIIEncoding.h"
#include "core/GBin2TextStream.h"
#include "core/GBufferUtils.h"
#include "core/GBufferedInStreamDecorator.h"
#include "core/GDictText.h"
#include "core/GMacRomanEncoding.h"
#include "core/GMemoryInStream.h"
#include "core/GPlatform.h"
#include "core/GPlatformEncoding.h"
#include "core/GString.h"
#include "core/GStringUtilities.h"
#include "core/GText2BinStream.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"
#include "core/GWinAnsiEncoding.h"

namespace {

constexpr int kSeeds = 300;

// Where a generated text begins: the byte-order mark put before it, if any.
enum class Mark { kNone, kLittleEndian, kBigEndian, kUTF8 };

// What a reader must make of the start of a text: the stream encoding, whether UTF-16 arrives in the other byte
// order, and how many bytes of mark it takes. A mark is taken when it is of the declared encoding's kind; without
// a declaration either kind names the encoding, and a text without a mark is in the system encoding.
struct Start {
  GEncoding* mEncoding;
  bool mSwap;
  i32 mMarkLength;
};

Start ExpectedStart(GEncoding* inDeclared, Mark inMark) {
  GEncoding* const unicode = GUnicodeEncoding::GetInstance();
  GEncoding* const utf8 = GUTF8Encoding::GetInstance();
  const bool utf16Mark = inMark == Mark::kLittleEndian || inMark == Mark::kBigEndian;
  if (utf16Mark && (inDeclared == nullptr || inDeclared == unicode))
    return {unicode, (inMark == Mark::kBigEndian) != GPlatform::IsBigEndian(), 2};
  if (inMark == Mark::kUTF8 && (inDeclared == nullptr || inDeclared == utf8))
    return {utf8, false, 3};
  return {inDeclared != nullptr ? inDeclared : GPlatformEncoding::GetSystemEncoding(), false, 0};
}

// The reference reader: starts where it is told (the detection of marks is tested against a table of its own),
// reads 20 characters to skip whitespace and 256 to read text, and steps back over what it read past the place
// where it stopped.
class ReferenceReader {
public:
  ReferenceReader(GBufferedInStream* inSource, const Start& inStart)
      : mSource(inSource),
        mEncoding(inStart.mEncoding),
        mSwap(inStart.mSwap),
        mUTF16(inStart.mEncoding == GUnicodeEncoding::GetInstance()),
        mWidth(mUTF16 ? 2 : 1) {
    if (inStart.mMarkLength > 0)
      mSource->Read(mScratch, inStart.mMarkLength);
    GString(" \t\n\r").GetBytes(mWhitespace, mEncoding);
    GString(" \t").GetBytes(mBlanks, mEncoding);
    GString("\n\r").GetBytes(mLineEnds, mEncoding);
    GString("\r").GetBytes(mCR, mEncoding);
    GString("\n").GetBytes(mLF, mEncoding);
  }

  const GBuffer& GetTextBytes() const { return mText; }

  i32 SkipWhitespace(bool inIncludeLineEnds) {
    const GBuffer& set = inIncludeLineEnds ? mWhitespace : mBlanks;
    i32 skipped = 0;
    for (;;) {
      const i32 read = ReadCharacters(mScratch, 20);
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

  bool ReadToken(GString& outToken) {
    SkipWhitespace(true);
    return ReadUntil(mWhitespace, outToken);
  }

  bool ReadUntil(const GBuffer& inDelimiters, GString& outText) {
    mText.SetLength(0);
    bool delivered = false;
    for (;;) {
      const i32 read = ReadCharacters(mScratch, 256);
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

  bool ReadLine(GString& outLine) {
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

  bool ReadQuotedString(GString& outText) {
    outText.Clear();
    const i32 first = ReadCharacters(mScratch, 1);
    if (first == 0)
      return false;
    if (mScratch.mLength < mWidth || CharacterAt(mScratch, 0) != '"') {
      mSource->Unread(first);
      return false;
    }
    mText.SetLength(0);
    bool escaped = false;
    for (;;) {
      const i32 read = ReadCharacters(mScratch, 256);
      if (read == 0)
        break;
      const i32 count = mScratch.mLength / mWidth;
      i32 run = 0;
      for (i32 i = 0; i < count; ++i) {
        const u16 c = CharacterAt(mScratch, i);
        if (escaped) {
          escaped = false;
          run = i + 1;
          switch (c) {
            case '"':
            case '\'':
            case '\\':
              Append(c);
              break;
            case 't':
              Append('\t');
              break;
            case 'n':
              if (GBufferUtils::NewlineHasCR())
                Append('\r');
              if (GBufferUtils::NewlineHasLF())
                Append('\n');
              break;
            default:
              Append('\\');
              Append(c);
              break;
          }
          continue;
        }
        if (c != '\\' && c != '"')
          continue;
        mText.Append(mScratch.mData + run * mWidth, (i - run) * mWidth);
        run = i + 1;
        if (c == '\\') {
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
      Append('\\');
    outText.Set(mText, mEncoding, true);
    return false;
  }

private:
  i32 ReadCharacters(GBuffer& outData, i32 inCharacters) {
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

  u16 CharacterAt(const GBuffer& inData, i32 inIndex) const {
    if (!mUTF16)
      return inData.mData[inIndex];
    u16 unit;
    std::memcpy(&unit, inData.mData + 2 * inIndex, 2);
    return unit;
  }

  i32 FindCharacter(const GBuffer& inData, const GBuffer& inSet, bool inInSet) const {
    const i32 count = inData.mLength / mWidth;
    const i32 setCount = inSet.mLength / mWidth;
    for (i32 i = 0; i < count; ++i) {
      bool found = false;
      for (i32 k = 0; k < setCount && !found; ++k)
        found = CharacterAt(inSet, k) == CharacterAt(inData, i);
      if (found == inInSet)
        return i;
    }
    return -1;
  }

  void PutBack(i32 inRead, i32 inIndex) {
    const i32 back = inRead - inIndex * mWidth;
    if (back > 0)
      mSource->Unread(back);
  }

  void Append(u16 inCharacter) {
    if (mUTF16)
      mText.AppendUnit(inCharacter);
    else
      mText.AppendByte(static_cast<u8>(inCharacter));
  }

  GBufferedInStream* mSource;
  GEncoding* mEncoding;
  bool mSwap;
  bool mUTF16;
  i32 mWidth;
  GBuffer mWhitespace;
  GBuffer mBlanks;
  GBuffer mLineEnds;
  GBuffer mCR;
  GBuffer mLF;
  GBuffer mScratch;
  GBuffer mText;
};

bool BeginsWithAMark(const std::string& inBytes) {
  for (const char* mark : {"\xFF\xFE", "\xFE\xFF", "\xEF\xBB\xBF"}) {
    if (inBytes.compare(0, std::strlen(mark), mark) == 0)
      return true;
  }
  return false;
}

// Text of the kinds the readers meet: words, blanks and tabs, every line end, quotes, backslash escapes, NUL,
// every byte value, broken UTF-8, runs longer than a block; sometimes with a byte-order mark (outMark says
// which), in UTF-16 of either order, or with an odd last byte. A text given no mark never begins with one.
std::string RandomText(std::mt19937& ioRandom, bool inUTF16, bool inSwapped, Mark& outMark) {
  static const char* const kPieces[] = {" ",    "\t",       "\r",         "\n",     "\r\n", "\n\r",
                                        "\"",   "\\",       "\\\"",       "\\n",    "\\t",  "\\'",
                                        "\\x",  "#ENDDICT", "#BEGINDICT", "String", "word", "caf\xC3\xA9",
                                        "\xE9", "\xFF",     "\xC3",       "*/",     "/*",   "\"key\" \"value\"\r"};
  std::string units;
  const size_t length = ioRandom() % 1500;
  while (units.size() < length) {
    switch (ioRandom() % 6) {
      case 0:
        units += static_cast<char>(ioRandom() % 256);
        break;
      case 1:
        units += std::string(1, '\0');
        break;
      case 2:
        for (size_t run = ioRandom() % 700; run > 0; --run)
          units += static_cast<char>('a' + ioRandom() % 26);
        break;
      default:
        units += kPieces[ioRandom() % (sizeof kPieces / sizeof kPieces[0])];
        break;
    }
  }
  outMark = Mark::kNone;
  std::string mark;
  std::string bytes;
  if (inUTF16) {
    if (ioRandom() % 2 == 0) {
      mark = inSwapped ? "\xFE\xFF" : "\xFF\xFE";
      outMark = inSwapped ? Mark::kBigEndian : Mark::kLittleEndian;
    }
    for (const char c : units) {
      const char high = ioRandom() % 16 == 0 ? static_cast<char>(ioRandom() % 256) : '\0';
      bytes += inSwapped ? std::string{high, c} : std::string{c, high};
    }
  } else {
    if (ioRandom() % 4 == 0) {
      mark = "\xEF\xBB\xBF";
      outMark = Mark::kUTF8;
    }
    bytes += units;
  }
  if (ioRandom() % 4 == 0)
    bytes += 'z';
  if (mark.empty() && BeginsWithAMark(bytes))
    bytes.insert(0, inUTF16 ? std::string("a\0", 2) : std::string("a"));
  return mark + bytes;
}

#if defined(__SSE2__)
TEST(CharacterSearch, SSE2AndPlainFormsAgree) {
  for (int seed = 0; seed < kSeeds; ++seed) {
    std::mt19937 random(seed);
    std::string text(random() % 200, '\0');
    for (char& c : text)
      c = static_cast<char>(random() % 4 == 0 ? " \t\r\n\"\\"[random() % 6] : 'a' + random() % 26);
    const std::string set = std::string(" \t\r\n\"\\\0", 7).substr(random() % 7, random() % 6);
    const u8* bytes = reinterpret_cast<const u8*>(text.data());
    const u8* setBytes = reinterpret_cast<const u8*>(set.data());
    const i32 count = static_cast<i32>(text.size());
    const i32 setCount = static_cast<i32>(set.size());
    for (const bool in : {true, false}) {
      ASSERT_EQ(CharacterSearch::FindByteSSE2(bytes, count, setBytes, setCount, in),
                CharacterSearch::FindBytePortable(bytes, count, setBytes, setCount, in))
          << "seed " << seed;
      const GBuffer units = UnitsBuffer(std::u16string(text.begin(), text.end()));
      const GBuffer setUnits = UnitsBuffer(std::u16string(set.begin(), set.end()));
      ASSERT_EQ(CharacterSearch::FindUnitSSE2(units.mData, count, setUnits.mData, setCount, in),
                CharacterSearch::FindUnitPortable(units.mData, count, setUnits.mData, setCount, in))
          << "seed " << seed;
    }
  }
}
#endif

std::string Described(const GString& inText) {
  return Hex(inText.GetBuffer()) + " in " +
         (inText.GetEncoding() == nullptr ? std::string("none") : BufferBytes(inText.GetEncoding()->GetName()));
}

class TextStreamsAgainstReference : public GTextStreamTest {};

// The reader and the reference over the same bytes, through blocks of random sizes (short source reads cut
// characters in two), run through the same random operations, agree on every result, text and text byte.
TEST_F(TextStreamsAgainstReference, ReaderIsSameAsReadingAheadAndPuttingBack) {
  GEncoding* const declared[] = {nullptr, GUTF8Encoding::GetInstance(), GUnicodeEncoding::GetInstance(),
                                 GMacRomanEncoding::GetInstance(), GUnicodeEncoding::GetInstance()};
  for (int seed = 0; seed < kSeeds; ++seed) {
    std::mt19937 random(seed);
    GEncoding* encoding = declared[seed % 5];
    const bool utf16 = encoding == GUnicodeEncoding::GetInstance() || (encoding == nullptr && seed % 2 == 0);
    Mark mark = Mark::kNone;
    const GBuffer bytes = BytesBuffer(RandomText(random, utf16, seed % 5 == 4, mark));
    const Start start = ExpectedStart(encoding, mark);
    const u32 blockSize = GBufferedInStreamDecorator::kMinBlockSize + random() % 700;
    GMemoryInStream memory(&bytes);
    GBufferedInStreamDecorator buffered(&memory, blockSize);
    GMemoryInStream direct(&bytes);
    GBufferedInStream* source = seed % 3 == 0 ? static_cast<GBufferedInStream*>(&direct) : &buffered;
    GBin2TextStream reader(source, encoding);
    GMemoryInStream referenceMemory(&bytes);
    GBufferedInStreamDecorator referenceBuffered(&referenceMemory, blockSize);
    GMemoryInStream referenceDirect(&bytes);
    ReferenceReader reference(seed % 3 == 0 ? static_cast<GBufferedInStream*>(&referenceDirect) : &referenceBuffered,
                              start);
    ASSERT_EQ(reader.GetEncoding(), start.mEncoding)
        << "seed " << seed << ": " << EncodingName(reader.GetEncoding()) << ", not " << EncodingName(start.mEncoding);
    GBuffer delimiters;
    GString("=,\"").GetBytes(delimiters, reader.GetEncoding());
    for (int step = 0; step < 400; ++step) {
      GString text;
      GString expected;
      const u32 operation = random() % 8;
      bool result = false;
      bool expectedResult = false;
      switch (operation) {
        case 0:
        case 1:
          result = reader.ReadToken(text);
          expectedResult = reference.ReadToken(expected);
          ASSERT_EQ(Hex(reader.GetTextBytes()), Hex(reference.GetTextBytes())) << "seed " << seed << " step " << step;
          break;
        case 2:
          result = reader.ReadLine(text);
          expectedResult = reference.ReadLine(expected);
          break;
        case 3:
        case 4:
          result = reader.ReadQuotedString(text);
          expectedResult = reference.ReadQuotedString(expected);
          break;
        case 5:
          result = reader.ReadUntil(delimiters, text);
          expectedResult = reference.ReadUntil(delimiters, expected);
          ASSERT_EQ(Hex(reader.GetTextBytes()), Hex(reference.GetTextBytes())) << "seed " << seed << " step " << step;
          break;
        case 7:
          // Skipping a line takes what reading it takes; the line's text is not made.
          result = reader.SkipLine();
          expectedResult = reference.ReadLine(expected);
          expected.Clear();
          break;
        default: {
          const bool lineEnds = random() % 2 == 0;
          ASSERT_EQ(reader.SkipWhitespace(lineEnds), reference.SkipWhitespace(lineEnds))
              << "seed " << seed << " step " << step;
          result = expectedResult = true;
          break;
        }
      }
      ASSERT_EQ(result, expectedResult) << "seed " << seed << " step " << step << " operation " << operation;
      ASSERT_EQ(Described(text), Described(expected))
          << "seed " << seed << " step " << step << " operation " << operation;
    }
  }
}

// What the reference writer writes: the text quoted through UTF-16 and converted to the stream encoding.
GBuffer ReferenceWrite(const GString& inText, bool inQuoted, GEncoding* inEncoding) {
  GString text(inText);
  if (inQuoted)
    GStringUtilities::Quote(text);
  GBuffer bytes;
  text.GetBytes(bytes, inEncoding);
  return bytes;
}

// Texts in every encoding the writer meets, with the characters that are escaped, NUL, the low and high ends
// of ASCII, Latin letters, combining marks (which normalisation composes) and wide units.
GString RandomWrittenText(std::mt19937& ioRandom) {
  static const char16_t kUnits[] = {u'a', u'Z', u'0', u' ', u'\t',  u'\r',  u'\n', u'"',  u'\\', u'\'',  0,     1, 6, 7,
                                    0x7F, 0x80, 0xA0, 0xE9, 0x2022, 0x20AC, 0x301, 0x2FF, 0x300, 0xD800, 0xFFFF};
  std::u16string units;
  for (size_t length = ioRandom() % 60; units.size() < length;) {
    if (ioRandom() % 3 == 0)
      units += kUnits[ioRandom() % (sizeof kUnits / sizeof kUnits[0])];
    else
      units += static_cast<char16_t>('a' + ioRandom() % 26);
  }
  const GString unicode = UnicodeText(units);
  GEncoding* const encodings[] = {GUnicodeEncoding::GetInstance(), GASCIIEncoding::GetInstance(),
                                  GUTF8Encoding::GetInstance(), GMacRomanEncoding::GetInstance(),
                                  GWinAnsiEncoding::GetInstance()};
  GEncoding* encoding = encodings[ioRandom() % 5];
  if (encoding == GUnicodeEncoding::GetInstance())
    return unicode;
  GBuffer bytes;
  unicode.GetBytes(bytes, encoding);
  return GString(bytes, encoding, true);
}

// The writer writes each text and quoted text exactly as the reference writer does, in every stream encoding;
// and a key made of a text is the text's ASCII form.
TEST_F(TextStreamsAgainstReference, WriterAndKeysAreSameAsGoingThroughUTF16) {
  GEncoding* const streams[] = {GUnicodeEncoding::GetInstance(), GASCIIEncoding::GetInstance(),
                                GUTF8Encoding::GetInstance(),    GMacRomanEncoding::GetInstance(),
                                GWinAnsiEncoding::GetInstance(), GPlatformEncoding::GetSystemEncoding()};
  for (int seed = 0; seed < kSeeds; ++seed) {
    std::mt19937 random(seed);
    GEncoding* encoding = streams[seed % 6];
    MemoryOutStream out;
    GText2BinStream writer(out, encoding);
    GBuffer expected;
    if (encoding->HasName(GUnicodeEncoding::GetInstance()->GetName()))
      expected.AppendUnit(0xFEFF);
    for (int piece = 0; piece < 20; ++piece) {
      const GString text = RandomWrittenText(random);
      const bool quoted = random() % 3 != 0;
      if (quoted)
        writer.WriteQuoted(text);
      else
        writer.WriteText(text);
      expected += ReferenceWrite(text, quoted, encoding);
      ASSERT_EQ(Hex(out.mBytes), Hex(expected)) << "seed " << seed << " piece " << piece << ": " << Described(text);

      GBuffer key;
      GDictText::TextToKey(text, key);
      GBuffer expectedKey;
      text.GetBytes(expectedKey, GASCIIEncoding::GetInstance());
      ASSERT_EQ(Hex(key), Hex(expectedKey)) << "seed " << seed << ": " << Described(text);
    }
  }
}

}  // namespace
