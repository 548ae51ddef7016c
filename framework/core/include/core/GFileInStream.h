// GFileInStream: the byte input of a file.
#pragma once

#include "core/GFileBase.h"
#include "core/GInStream.h"
#include "core/GTypes.h"

class GBuffer;
class GPathName;

// Reads a file opened for reading under a shared whole-file lock. Clones share the file object (and with it
// the descriptor and the mutex) and each keeps its own position; reads are made under the file's mutex, so
// clones may read on different threads. The last stream of a file object deletes it, which closes the file.
// The count of the shared handle is not atomic: clones are made and destroyed on one thread.
class GFileInStream : public GInStream {
public:
  // Opens inPath for reading at position 0. Throws PUNIXSystemException (40074) for a missing file or when
  // another process holds the file with an exclusive lock; nothing stays open then.
  explicit GFileInStream(const GPathName& inPathName);
  ~GFileInStream() override;

  // A stream on the same file object at the same position.
  GInStream* Clone() override;
  // Up to inCount bytes from this stream's position; -1 at the end of the file or for a count below 1.
  i32 Read(GBuffer& outData, i32 inCount) override;
  // Moves on by inCount bytes, at most to the end of the file, and returns the distance moved (0 for a count
  // below 1).
  i64 Skip(i64 inCount) override;
  // Back to position 0.
  void Rewind() override;
  // The file's length, learnt once per file object.
  u64 GetSize();
  // This stream's position.
  u64 GetPosition() const { return mPosition; }

private:
  // The shared handle: the file object and the number of streams on it.
  struct Handle {
    GFile* mFile;
    i32 mCount;
  };

  GFileInStream(Handle* inHandle, u64 inPosition);

  Handle* mHandle;
  u64 mPosition;
};
