// Word access to shared blocks and the session name.
#include "pplink/GIPCBlockAccess.h"

#include "core/GSessionInfo.h"

namespace GIPCBlockAccess {

CorruptBlock::~CorruptBlock() = default;

// Sets the cursor to inOffset and reads one u32 there, leaving the cursor just past it; a read
// that cannot complete throws out of the block's ReadUInt32, so no value is returned.
u32 ReadWord(GIPSharedMemory& ioBlock, u32 inOffset) {
  ioBlock.SetCursor(inOffset);
  u32 value = 0;
  ioBlock.ReadUInt32(value);
  return value;
}

// Writes inValue at inOffset and leaves the cursor just past it.
void WriteWord(GIPSharedMemory& ioBlock, u32 inOffset, u32 inValue) {
  ioBlock.SetCursor(inOffset);
  ioBlock.WriteUInt32(inValue);
}

// Without a session-info instance, the name is an empty buffer.
GBuffer GetSessionName() {
  GSessionInfo* info = GSessionInfo::GetInstance();
  return info != nullptr ? info->GetSessionName() : GBuffer();
}

}  // namespace GIPCBlockAccess
