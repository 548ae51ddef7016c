// GInStream: the destructor and the default Skip.
#include "core/GInStream.h"

#include "core/GBuffer.h"

namespace {
// Skipping reads and drops the bytes in pieces of this size.
constexpr i64 kSkipPiece = 0x100000;
}  // namespace

GInStream::~GInStream() = default;

i64 GInStream::Skip(i64 inCount) {
  i64 skipped = 0;
  GBuffer scratch;
  i64 remaining = inCount;
  while (remaining > 0) {
    const i32 piece = static_cast<i32>(remaining < kSkipPiece ? remaining : kSkipPiece);
    const i32 read = Read(scratch, piece);
    if (read < 1)
      break;
    skipped += read;
    if (read >= remaining)
      break;
    remaining -= read;
  }
  return skipped;
}
