// GMemoryInStream: an input stream over bytes in memory.
#pragma once

#include "core/GBuffer.h"
#include "core/GBufferedInStream.h"

// Reads a caller's buffer in place, without copying it: the buffer must outlive the stream and must not
// change while it is read. A clone reads its own copy of the bytes. It can step back to the first byte.
class GMemoryInStream : public GBufferedInStream {
public:
  explicit GMemoryInStream(const GBuffer* inData);
  ~GMemoryInStream() override;

  // A stream over an owned copy of the data, at the same position and with the same mark.
  GInStream* Clone() override;
  // min(inCount, bytes left) bytes; -1 with an empty outData when that is below 1.
  i32 Read(GBuffer& outData, i32 inCount) override;
  // The bytes left, in place; 0 (outData null) when none are.
  i32 Peek(const u8*& outData) override;
  // Moves forward by min(inCount, bytes left) and returns that count; 0 for a count below 1.
  i64 Skip(i64 inCount) override;
  // Position 0; the mark is removed.
  void Rewind() override;
  // Moves back by inCount bytes, but not before the first byte; returns how far it moved (0 for a count
  // below 1).
  i32 Unread(i32 inCount) override;
  void Mark() override;
  // Back to the mark, returning the distance moved; -1 without a mark. The mark is removed.
  i32 ResetToMark() override;

  // The length of the data.
  i32 GetSize() const;

private:
  const GBuffer* mData;
  bool mOwnsData;
  i32 mPosition;
  i32 mMark;
};
