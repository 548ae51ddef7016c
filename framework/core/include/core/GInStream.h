// GInStream: the framework's abstract byte input.
#pragma once

#include "core/GTypes.h"

class GBuffer;

// A source of bytes read in order. The end of the data is the result -1 of Read, never an exception;
// concrete streams throw only what their own source (a file) throws. A stream is used by one thread at a
// time and owned by whoever makes it; streams that sit on another stream do not own it unless they are
// clones. Streams are not copied: Clone makes an independent stream where a type allows it.
class GInStream {
public:
  GInStream() = default;
  GInStream(const GInStream&) = delete;
  GInStream& operator=(const GInStream&) = delete;
  virtual ~GInStream();

  // A new, independent stream at the same position, owned by the caller; null when this stream cannot be
  // cloned.
  virtual GInStream* Clone() = 0;
  // Replaces outData with up to inCount bytes and returns their number; -1 when the data has ended and no
  // byte was read.
  virtual i32 Read(GBuffer& outData, i32 inCount) = 0;
  // Skips up to inCount bytes and returns how many were skipped; the default reads and drops them in
  // pieces of 1 MiB. A count below 1 skips nothing and returns 0.
  virtual i64 Skip(i64 inCount);
  // Goes back to the first byte.
  virtual void Rewind() = 0;
};
