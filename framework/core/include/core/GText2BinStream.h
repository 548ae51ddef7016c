// GText2BinStream: the text writer of the framework's text files.
#pragma once

#include "core/GBuffer.h"
#include "core/GOutStream.h"

class GEncoding;
class GString;

// Writes text converted to its encoding onto an output stream: a byte-order mark before UTF-16 text (none
// for any other encoding), texts, quoted strings with the escapes that GBin2TextStream reads back, and the
// platform line end (CR alone). The writer writes the mark when it is made, so it is made at the start of
// its target. The encoding objects are the framework's and outlive the writer.
class GText2BinStream : public GOutStream {
public:
  // A writer onto inTarget (not owned; it must outlive the writer), with the mark for the Unicode encoding.
  GText2BinStream(GOutStream& inTarget, GEncoding* inEncoding);
  // A writer that owns inOwnedTarget and deletes it with itself.
  GText2BinStream(GOutStream* inOwnedTarget, GEncoding* inEncoding);
  ~GText2BinStream() override;

  // The bytes to the target as they are.
  void Write(const GBuffer& inData) override;
  // Flushes the target.
  void Flush() override;

  // Writes from here on in inEncoding; with inWriteBOM, writes the byte-order mark of the host's order at
  // once when inEncoding is the Unicode encoding (by name).
  void SetEncoding(GEncoding* inEncoding, bool inWriteBOM);
  // The text converted to the stream encoding.
  void WriteText(const GString& inText);
  // The text quoted and escaped (GStringUtilities::Quote), converted to the stream encoding.
  void WriteQuoted(const GString& inText);
  // The platform line end in the stream encoding.
  void WriteNewline();

private:
  // Finds which ASCII characters stand for themselves in the stream encoding both ways (the framework's
  // ASCII, UTF-8 and single-byte table encodings; every unit below U+0300 in the Unicode encoding).
  void FindPlainCharacters();
  // WriteText, or WriteQuoted when inQuoted, for text whose characters all stand for themselves in its own
  // encoding and in the stream's: written (quoted and escaped) straight in the stream encoding, in one write;
  // false, with nothing written, for any other text.
  bool WritePlain(const GString& inText, bool inQuoted);

  GEncoding* mEncoding;
  GOutStream* mTarget;
  bool mOwnsTarget;
  bool mCRFlag;
  bool mLFFlag;
  GBuffer mCR;
  GBuffer mLF;
  // 1 when mPlain holds the ASCII characters that the (single-byte compatible) stream encoding decodes and
  // encodes as themselves, 2 in the Unicode encoding, 0 when quoting goes through UTF-16 text.
  i32 mPlainWidth;
  bool mPlain[128];
  GBuffer mQuoted;
};
