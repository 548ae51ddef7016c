// GDecryptInStream: an input stream that descrambles the framework's protected bytes.
#pragma once

#include "core/GInStream.h"

// Descrambles every byte read from its source on its own: kOffset is subtracted modulo 256 and the result is
// combined with kMask by exclusive or. Protected data is made with the inverse, ((b ^ kMask) + kOffset) mod
// 256, by whatever produces it. The source is not owned; the stream cannot be cloned.
class GDecryptInStream : public GInStream {
public:
  // The two constants of the scrambling, fixed together with every protected text made with them.
  static constexpr u8 kOffset = 0x5B;
  static constexpr u8 kMask = 0xC6;

  explicit GDecryptInStream(GInStream* inSource);
  ~GDecryptInStream() override;

  // Null: the stream cannot be cloned.
  GInStream* Clone() override;
  // The source's bytes descrambled; a source result below 1 is returned as it is.
  i32 Read(GBuffer& outData, i32 inCount) override;
  // Does nothing: the source stays where it is.
  void Rewind() override;

  // One byte descrambled.
  static u8 Descramble(u8 inByte) { return static_cast<u8>(static_cast<u8>(inByte - kOffset) ^ kMask); }

private:
  GInStream* mSource;
};
