// GBufferedInStreamDecorator: block-wise buffering with look-ahead and put-back over any input stream.
#pragma once

#include "core/GBuffer.h"
#include "core/GBufferedInStream.h"

// Reads its source in blocks of a fixed size and hands the bytes out in requests of any size, so that
// byte-by-byte readers cost one source read per block. It keeps the current and the previous block: a
// reader can step back over everything read in the current block plus the whole previous block, never
// further. The text readers step back by up to 512 bytes (256 UTF-16 characters), so blocks are at least
// kMinBlockSize bytes.
//
// The source is not owned (it must outlive the decorator) except for a clone, which owns a clone of it.
class GBufferedInStreamDecorator : public GBufferedInStream {
public:
  static constexpr u32 kMinBlockSize = 512;

  // A decorator over inSource reading blocks of inBlockSize bytes; no mark. A block size below
  // kMinBlockSize, or one above the largest read count (0x7FFFFFFF), throws GSimpleException 40017.
  GBufferedInStreamDecorator(GInStream* inSource, u32 inBlockSize);
  ~GBufferedInStreamDecorator() override;

  // A decorator over a clone of the source (owned), with the same blocks, position and mark; null when the
  // source cannot be cloned.
  GInStream* Clone() override;
  // Up to inCount bytes from the blocks, reading further blocks as needed; -1 (and an empty outData) for a
  // count below 1 or at the end of the data.
  i32 Read(GBuffer& outData, i32 inCount) override;
  // What is left of the current block, reading the next block when it is used up; 0 at the end of the data.
  i32 Peek(const u8*& outData) override;
  // Takes up to inCount bytes as a Read of them would, without copying them; how many it took.
  i64 Skip(i64 inCount) override;
  // Rewinds the source, empties the blocks and removes the mark.
  void Rewind() override;
  // Steps back within the current block and, once per block, into the whole previous one; returns how far
  // it stepped back, which is less than inCount when the previous block does not reach that far.
  i32 Unread(i32 inCount) override;
  void Mark() override;
  i32 ResetToMark() override;

private:
  GBufferedInStreamDecorator(const GBufferedInStreamDecorator& inOther, GInStream* inOwnedSource);
  // Makes the next bytes available in the current block; false at the end of the data.
  bool Fill();

  u32 mBlockSize;
  GInStream* mSource;
  bool mOwnsSource;
  GBuffer mCurrent;
  GBuffer mPrevious;
  GBuffer mNext;
  // True while reading the previous block after stepping back into it (it is then in mCurrent).
  bool mInPrevious;
  // The read position in mCurrent.
  i32 mPosition;
  // -1 without a mark, else the bytes read since the mark.
  i32 mMarkCount;
};
