// Test support for the byte streams: byte ramps and reading a stream dry.
#pragma once

#include <string>

#include "core/GBuffer.h"
#include "core/GInStream.h"
#include "testing/TestText.h"

using namespace testsupport;

// inCount bytes counting up from inFirst (wrapping at 256).
inline std::string Ramp(int inCount, int inFirst = 0) {
  std::string bytes;
  for (int i = 0; i < inCount; ++i)
    bytes += static_cast<char>((inFirst + i) & 0xFF);
  return bytes;
}

// The bytes of one Read of inCount (empty at the end of the data).
inline std::string ReadText(GInStream& ioStream, i32 inCount) {
  GBuffer data;
  ioStream.Read(data, inCount);
  return BufferBytes(data);
}

// Everything up to the end of the data, read inCount bytes at a time.
inline std::string ReadAll(GInStream& ioStream, i32 inCount) {
  std::string all;
  GBuffer data;
  while (ioStream.Read(data, inCount) > 0)
    all += BufferBytes(data);
  return all;
}
