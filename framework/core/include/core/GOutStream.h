// GOutStream: the framework's abstract byte output.
#pragma once

#include "core/GTypes.h"

class GBuffer;

// A target of bytes written in order. Failures of the target (a file) travel as its exceptions. Used by one
// thread at a time and owned by whoever makes it; not copied.
class GOutStream {
public:
  GOutStream() = default;
  GOutStream(const GOutStream&) = delete;
  GOutStream& operator=(const GOutStream&) = delete;
  virtual ~GOutStream();

  // Writes all bytes of inData.
  virtual void Write(const GBuffer& inData) = 0;
  // Moves on by up to inCount bytes and returns how far; the default does nothing and returns 0.
  virtual i64 Skip(i64 inCount);
  // Goes back to the start; the default does nothing.
  virtual void Rewind();
  // Hands written bytes on to the final target; the default does nothing.
  virtual void Flush();
};
