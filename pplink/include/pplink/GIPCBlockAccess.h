// What the mailboxes and the directory share, and what a receiving side (the stand-in Printer Processor) uses
// to work on them as they do: scoped holds of a block's lock, word access at fixed offsets, the mark of a corrupt
// block and the session name under which blocks are opened.
#pragma once

#include "core/GBuffer.h"
#include "core/GException.h"
#include "core/GIPCErrorCodes.h"
#include "core/GTypes.h"
#include "pplink/GIPSharedMemory.h"

namespace GIPCBlockAccess {

// A block whose contents cannot be right (written wrongly by another program): "Could not map the specified
// shared memory", the code the segment layer gives a corrupt header. Callers catch it by its base types.
class CorruptBlock : public GSimpleException {
public:
  CorruptBlock() : GSimpleException(GIPCError::kMapFailed) {}
  ~CorruptBlock() override;
};

// Holds a block's lock for one scope: takes a hold, or adopts one the caller already has.
class Hold {
public:
  enum Adopt { kAdopt };
  explicit Hold(GIPSharedMemory& inBlock) : mBlock(inBlock) { mBlock.Lock(); }
  Hold(GIPSharedMemory& inBlock, Adopt) : mBlock(inBlock) {}
  ~Hold() { mBlock.Unlock(); }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

private:
  GIPSharedMemory& mBlock;
};

// The u32 at inOffset of the user area; the block's errors pass on.
u32 ReadWord(GIPSharedMemory& ioBlock, u32 inOffset);
void WriteWord(GIPSharedMemory& ioBlock, u32 inOffset, u32 inValue);

// The name of the own login session (empty on this platform).
GBuffer GetSessionName();

}  // namespace GIPCBlockAccess
