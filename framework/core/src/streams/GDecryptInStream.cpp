// GDecryptInStream: descrambling of protected bytes, each on its own.
#include "core/GDecryptInStream.h"

#include "core/GBuffer.h"

// The source is held, not owned: the default destructor leaves it alone.
GDecryptInStream::GDecryptInStream(GInStream* inSource) : mSource(inSource) {}

GDecryptInStream::~GDecryptInStream() = default;

// No copy is made, so GHexDecode::Clone over this stream returns nullptr too.
GInStream* GDecryptInStream::Clone() { return nullptr; }

i32 GDecryptInStream::Read(GBuffer& outData, i32 inCount) {
  const i32 read = mSource->Read(outData, inCount);
  // End of data or a failure passes straight through, with nothing descrambled.
  if (read < 1)
    return read;
  u8* bytes = outData.GetWritableData();
  for (i32 i = 0; i < outData.mLength; ++i)
    bytes[i] = Descramble(bytes[i]);
  return read;
}

void GDecryptInStream::Rewind() {}
