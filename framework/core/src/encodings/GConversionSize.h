// The worst-case size of a conversion's output, checked against the byte buffer's limits.
#pragma once

#include "core/GException.h"
#include "core/GTypes.h"

// inCount items of at most inBytesPerItem output bytes each; throws GMemoryException when that (with the
// buffer's two spare bytes) would not fit the buffer's 31-bit size, rather than making a short block.
inline i32 GConversionSize(i32 inCount, i32 inBytesPerItem) {
  if (inCount > (0x7FFFFFFF - 2) / inBytesPerItem)
    throw GMemoryException();
  return inCount * inBytesPerItem;
}
