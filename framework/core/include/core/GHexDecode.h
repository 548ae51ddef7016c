// GHexDecode: an input stream that turns hexadecimal text into bytes.
#pragma once

#include "core/GInStream.h"

// Reads pairs of hexadecimal digits (0-9, a-f, A-F) from its source and hands out the bytes they spell.
// Whitespace between digits is skipped and a pair may be split by it. '>' ends the data: a digit left
// without its partner becomes the byte digit x 16, and whatever follows '>' is ignored. The decoder reads
// from its source only as many characters as the bytes asked for can need, so it never consumes text past
// the last digit of the bytes it hands out.
//
// The source is not owned, except by a clone, which owns a clone of it.
class GHexDecode : public GInStream {
public:
  explicit GHexDecode(GInStream* inSource);
  ~GHexDecode() override;

  // A decoder over a clone of the source (owned), in the same state; null when the source cannot be cloned.
  GInStream* Clone() override;
  // Up to inCount decoded bytes; -1 when none were decoded and the text has ended ('>' or the end of the
  // source). A character that is neither whitespace, a hexadecimal digit nor '>' throws GSimpleException
  // 2452; the bytes decoded by that call are lost with it.
  i32 Read(GBuffer& outData, i32 inCount) override;
  // Rewinds the source and clears the end of the text.
  void Rewind() override;

private:
  GInStream* mSource;
  bool mOwnsSource;
  bool mEnded;
};
