// Parsing of localised string files into the string tables.
#include "core/GStringFileReader.h"

#include <cstdlib>
#include <cstring>

#include "core/GASCIIEncoding.h"
#include "core/GBin2TextStream.h"
#include "core/GBufferedInStreamDecorator.h"
#include "core/GDictText.h"
#include "core/GFileInStream.h"
#include "core/GPlatform.h"

namespace {

constexpr u32 kFileBlockSize = 0x80000;

// The word's characters as ASCII bytes, one per character ('@' for a character outside ASCII): the bytes as
// they are when they stand for themselves, as the dictionary keys are made.
GBuffer ASCIIBytes(const GString& inWord) {
  GBuffer bytes;
  GDictText::TextToKey(inWord, bytes);
  return bytes;
}

bool BeginsWith(const GBuffer& inBytes, char inFirst, char inSecond) {
  return inBytes.mLength >= 2 && inBytes.mData[0] == static_cast<u8>(inFirst) &&
         inBytes.mData[1] == static_cast<u8>(inSecond);
}

// C atoi of the word's ASCII bytes.
i32 ParseNumber(const GString& inWord) {
  const GBuffer bytes = ASCIIBytes(inWord);
  return std::atoi(bytes.GetCString());
}

void DropLine(GBin2TextStream& ioStream) { ioStream.SkipLine(); }

}  // namespace

GStringFileReaderBase::GStringFileReaderBase(const GPathName& inFile) : mFile(inFile), mEncoding(nullptr) {}

GStringFileReaderBase::~GStringFileReaderBase() = default;

void GStringFileReaderBase::DefinePlatformSymbols() {
  static const char* const kSymbols[] = {"ZQ_OS_MACOSX", "ZQ_OS_LINUX", "WIN"};
  const i32 family = GPlatform::GetOSFamily();
  if (family >= 0 && family < 3)
    mDefinedSymbols.AddUnique(GString(kSymbols[family]));
}

void GStringFileReaderBase::NormalizeLanguage() {
  static const char* const kNames[][2] = {
      {"English", "enUS"}, {"French", "frFR"}, {"German", "deDE"}, {"Spanish", "esES"}, {"\"Neutral\"", "Neutral"}};
  for (const auto& name : kNames) {
    if (mLanguage == GString(name[0])) {
      mLanguage = GString(name[1]);
      return;
    }
  }
}

bool GStringFileReaderBase::HandleToken(const GString& inToken, GBin2TextStream& ioStream) {
  const GBuffer units = ASCIIBytes(inToken);
  if (units.mLength < 2)
    return false;
  if (units.mData[0] == '#')
    return HandleDirective(inToken, ioStream) || HandleUnknownDirective(inToken, ioStream);
  if (BeginsWith(units, '/', '/')) {
    DropLine(ioStream);
    return true;
  }
  if (BeginsWith(units, '/', '*')) {
    // The close is looked for in the bytes as read, and exactly the bytes after it go back: decoding
    // normalises the text, which can change its length, so counts taken from the decoded word would step
    // back too far (reading the comment again without end) or not far enough.
    const GBuffer close = GString("*/").GetBytes(ioStream.GetEncoding());
    const bool units16 = close.mLength == 4;
    GString word;
    while (ioStream.ReadToken(word)) {
      const GBuffer& bytes = ioStream.GetTextBytes();
      const i32 at = bytes.Find(close, 0, units16);
      if (at >= 0) {
        const i32 rest = bytes.mLength - (units16 ? 2 * at : at) - close.mLength;
        if (rest > 0)
          ioStream.Unread(rest);
        return true;
      }
    }
    return false;
  }
  return false;
}

bool GStringFileReaderBase::HandleUnknownDirective(const GString&, GBin2TextStream&) { return false; }

bool GStringFileReaderBase::HandleDirective(const GString& inToken, GBin2TextStream& ioStream) {
  if (inToken == GString("#endif")) {
    DropLine(ioStream);
    return true;
  }
  const bool ifdef = inToken == GString("#ifdef");
  if (!ifdef && inToken != GString("#ifndef"))
    return false;
  GString symbol;
  ioStream.ReadToken(symbol);
  bool defined = false;
  for (i32 i = 0; i < mDefinedSymbols.mCount && !defined; ++i)
    defined = mDefinedSymbols[i] == symbol;
  if (defined == ifdef)
    DropLine(ioStream);
  else
    SkipConditional(ioStream);
  return true;
}

void GStringFileReaderBase::SkipConditional(GBin2TextStream& ioStream) {
  const GString ifdef("#ifdef");
  const GString ifndef("#ifndef");
  const GString endif("#endif");
  i32 depth = 1;
  GString word;
  while (depth > 0 && ioStream.ReadToken(word)) {
    if (word == ifdef || word == ifndef)
      ++depth;
    else if (word == endif)
      --depth;
    DropLine(ioStream);
  }
}

void GStringFileReaderBase::OnBeginFile() {}

void GStringFileReaderBase::OnEndFile() {}

void GStringFileReaderBase::OnBeginTable() {}

void GStringFileReaderBase::Parse() {
  OnBeginFile();
  DefinePlatformSymbols();
  GFileInStream file(mFile);
  GBufferedInStreamDecorator buffered(&file, kFileBlockSize);
  GBin2TextStream text(&buffered, nullptr);
  GEncoding* const fileEncoding = text.GetEncoding();
  const GString stringTable("StringTable");
  GString word;
  while (text.ReadToken(word)) {
    if (word == stringTable)
      ReadBlock(text, fileEncoding);
  }
  OnEndFile();
}

void GStringFileReaderBase::ReadBlock(GBin2TextStream& ioStream, GEncoding* inFileEncoding) {
  if (!ioStream.ReadToken(mLanguage))
    return;
  NormalizeLanguage();
  GString encodingName;
  if (!ioStream.ReadToken(encodingName))
    return;
  mEncoding = GStringTables::GetEncodingByName(encodingName.GetBytes(GASCIIEncoding::GetInstance()));
  // A block that names no known encoding is read in the encoding found at the start of the file; looking
  // for a byte-order mark again in the middle of UTF-16 text would read it as single bytes.
  ioStream.SetEncoding(mEncoding != nullptr ? mEncoding : inFileEncoding);
  DropLine(ioStream);
  OnBeginTable();

  const GString stringWord("String");
  const GString next("Next,");
  u32 id = 0;
  GString word;
  // The text of an entry is its first quoted string with the strings on the lines after it appended; the two
  // strings serve every entry, so that their blocks are used again.
  GString text;
  GString part;
  while (ioStream.ReadToken(word)) {
    if (word != stringWord) {
      if (!HandleToken(word, ioStream))
        return;
      continue;
    }
    if (!ioStream.ReadToken(word))
      return;
    id = word == next ? id + 1 : static_cast<u32>(ParseNumber(word));
    ioStream.SkipWhitespace(false);
    bool closed = ioStream.ReadQuotedString(text);
    while (closed) {
      DropLine(ioStream);
      ioStream.SkipWhitespace(false);
      closed = ioStream.ReadQuotedString(part);
      text += part;
    }
    OnString(id, text);
  }
}

GStringFileReader::GStringFileReader(const GPathName& inFile) : GStringFileReaderBase(inFile), mTable(nullptr) {}

void GStringFileReader::OnBeginTable() { mTable = GStringTables::GetOrCreateTable(mLanguage); }

void GStringFileReader::OnString(u32 inID, const GString& inText) {
  GStringTables::SetString(mTable, inID, inText, mEncoding);
}
