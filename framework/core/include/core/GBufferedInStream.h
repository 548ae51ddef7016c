// GBufferedInStream: a byte input that can step back over what it has read.
#pragma once

#include "core/GInStream.h"

// An input stream that keeps some of what it has read, so that a reader may look ahead and put back what it
// read too far, or mark a place and return to it.
class GBufferedInStream : public GInStream {
public:
  ~GBufferedInStream() override;

  // Steps back over up to inCount bytes already read, so that they are read again; returns how many bytes
  // it stepped back (how far a stream can step back depends on the stream; 0 for a count below 1).
  virtual i32 Unread(i32 inCount) = 0;
  // The next bytes a Read would deliver, in place: sets outData to the first and returns how many are shown (at
  // least one), or 0 (outData null) at the end of the data. The view stays valid until the next call on the
  // stream; Skip takes bytes of it exactly as a Read of them would.
  virtual i32 Peek(const u8*& outData) = 0;
  // Starts counting the bytes read from here on.
  virtual void Mark() = 0;
  // Steps back to the mark and removes it; returns how far it stepped back, or -1 when there was no mark.
  virtual i32 ResetToMark() = 0;
};
