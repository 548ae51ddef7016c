// Test support for the byte streams: buffers from and to standard strings, and reading a stream dry.
#pragma once

#include <string>

#include "core/GBuffer.h"
#include "core/GInStream.h"

inline GBuffer ToBuffer(const std::string& inBytes) {
  return GBuffer(inBytes.data(), static_cast<i32>(inBytes.size()));
}

inline std::string ToStd(const GBuffer& inBuffer) {
  return inBuffer.mLength > 0 ? std::string(reinterpret_cast<const char*>(inBuffer.mData), inBuffer.mLength)
                              : std::string();
}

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
  return ToStd(data);
}

// Everything up to the end of the data, read inCount bytes at a time.
inline std::string ReadAll(GInStream& ioStream, i32 inCount) {
  std::string all;
  GBuffer data;
  while (ioStream.Read(data, inCount) > 0)
    all += ToStd(data);
  return all;
}
