// GBin2TextStream: the text reader of the framework's text files (tokens, lines, quoted strings).
#pragma once

#include "core/GBuffer.h"
#include "core/GBufferedInStream.h"

class GEncoding;
class GString;

// Reads text in a declared or detected encoding from a buffered byte stream: whitespace-separated tokens,
// lines ended by CR, LF or CR LF, and double-quoted strings with backslash escapes, each as a GString in the
// stream's encoding. Without a declared encoding the byte-order marks FF FE and FE FF select UTF-16 (the
// Unicode encoding) and EF BB BF selects UTF-8; any other start is read in the system encoding.
//
// The reader scans the bytes its source shows in place (Peek) and takes just what it uses (Skip); only a
// character split between two of the source's views is read whole and, when it is not used, stepped back
// over (one character, two bytes). The source is not owned and must
// outlive the reader; the encoding objects are the framework's and outlive it too (a reader without a declared
// encoding needs the platform's encodings installed). End of data is reported
// by false results, never by exceptions; the source's exceptions pass through.
class GBin2TextStream : public GBufferedInStream {
public:
  // A reader over inSource in inEncoding, or with the encoding detected from the data when it is null.
  GBin2TextStream(GBufferedInStream* inSource, GEncoding* inEncoding);
  ~GBin2TextStream() override;

  // Null: readers are not cloned.
  GInStream* Clone() override;
  // The source's view of its next bytes.
  i32 Peek(const u8*& outData) override;
  // The source's bytes as they are.
  i32 Read(GBuffer& outData, i32 inCount) override;
  // Does nothing.
  void Rewind() override;
  // The source's put-back and mark.
  i32 Unread(i32 inCount) override;
  void Mark() override;
  i32 ResetToMark() override;

  // Switches to inEncoding at the current place of the source (handling a byte-order mark there), unless
  // it is the stream encoding already.
  void SetEncoding(GEncoding* inEncoding);
  // The stream encoding.
  GEncoding* GetEncoding() const { return mEncoding; }

  // Skips blanks and tabs, and CR and LF too when inIncludeLineEnds is set; returns how many characters it
  // skipped.
  i32 SkipWhitespace(bool inIncludeLineEnds);
  // Skips whitespace and line ends, then reads up to the next one; false at the end of the data.
  bool ReadToken(GString& outToken);
  // The text up to (not including) the next character of inDelimiters (characters in the stream encoding).
  // True when any byte was read, even when the text before the delimiter is empty; false at the end of the
  // data. Bytes that do not decode exactly in the stream encoding give an empty text (still true).
  bool ReadUntil(const GBuffer& inDelimiters, GString& outText);
  // The bytes of the text that the last ReadToken or ReadUntil delivered, exactly as they were read (in the
  // stream encoding, UTF-16 units in host order), before decoding and normalisation; valid until the next read.
  const GBuffer& GetTextBytes() const { return mText; }
  // The text up to the next CR, LF or CR LF, which is consumed. The last line may lack a line end; false at
  // the end of the data.
  bool ReadLine(GString& outLine);
  // Takes what ReadLine would read, with the same result, without making the line's text.
  bool SkipLine();
  // A string in double quotes with the escapes \" \' \\ \t and \n (the platform newline); any other
  // backslash pair is kept as it is. False, with nothing consumed, when the next character is not a double
  // quote; false with the text collected so far when the data ends before the closing quote. The text's bytes
  // are handed over to outText without a copy, so GetTextBytes means nothing after it.
  bool ReadQuotedString(GString& outText);

private:
  void Init(GEncoding* inEncoding);
  // The bytes of inText (ASCII) in the stream encoding.
  void EncodeDelimiters(const char* inText, GBuffer& outBytes) const;
  // The whole characters that the source shows in place (host order; UTF-16 in the other byte order is
  // swapped into mScratch, at most 256 characters of it) and their count; 0 at the end of the data and, in
  // UTF-16, when the next character is split between two views (or is an odd last byte).
  i32 View(const u8*& outCharacters);
  // Where View gave 0 in UTF-16: reads the next character whole into outCharacter; the count of bytes taken
  // (2, or 1 for an odd last byte, or 0 at the end; always 0 in a single-byte encoding).
  i32 ReadSplit(u16& outCharacter);
  // Takes the next character; false (an odd last byte taken) at the end of the data.
  bool ReadCharacter(u16& outCharacter);
  // The next character without taking it; false at the end of the data or before an odd last byte.
  bool PeekCharacter(u16& outCharacter);
  // The character at index inIndex of inCharacters.
  u16 CharacterAt(const u8* inCharacters, i32 inIndex) const;
  // The index of the first of inCount characters that is (inInSet) or is not in inSet; -1 when there is none.
  i32 FindCharacter(const u8* inCharacters, i32 inCount, const GBuffer& inSet, bool inInSet) const;
  // Takes the characters up to the next one of inDelimiters, into mText when inKeep is set (else mText is left
  // empty); whether any byte was read.
  bool TakeUntil(const GBuffer& inDelimiters, bool inKeep);
  // Takes the line end after a line read or skipped (CR, LF or CR LF); inRead is whether the line had bytes.
  bool TakeLineEnd(bool inRead);
  bool InSet(u16 inCharacter, const GBuffer& inSet) const;
  // Appends to mText what the escape of inCharacter (after a backslash) stands for.
  void AppendEscaped(u16 inCharacter);
  // Appends one character (a byte, or a host-order unit in UTF-16).
  void AppendCharacter(GBuffer& ioText, u16 inCharacter) const;

  GBuffer mWhitespace;
  GBuffer mBlanks;
  GBuffer mLineEnds;
  // The backslash and the double quote, where a quoted string's plain run ends.
  GBuffer mQuoteStops;
  GBuffer mScratch;
  GBuffer mText;
  GBufferedInStream* mSource;
  GEncoding* mEncoding;
  // CR and LF in the stream encoding, as characters.
  u16 mCRCharacter;
  u16 mLFCharacter;
  // UTF-16 units arrive in the other byte order and are swapped where they are scanned.
  bool mSwap;
  bool mUTF16;
  // Bytes per character: 1, or 2 in UTF-16.
  i32 mWidth;
};
