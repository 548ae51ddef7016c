// GFileOutStream: the byte output of a file.
#pragma once

#include "core/GFileBase.h"
#include "core/GOutStream.h"
#include "core/GTypes.h"

class GBuffer;
class GPathName;

// Writes a file opened for writing under an exclusive whole-file lock; used by one thread. A missing file is
// made first by GFileSystem::CreateFile (with its folders and that operation's rights).
class GFileOutStream : public GOutStream {
public:
  // Opens inPathName for writing (creating it when missing), truncated to 0 with inTruncate once the lock
  // is granted. Throws PUNIXSystemException (40074) when the file cannot be opened or another process holds
  // any lock on it; the file is then left as it was and nothing stays open.
  GFileOutStream(const GPathName& inPathName, bool inTruncate);
  // Deletes the owned file object, which closes the file.
  ~GFileOutStream() override;

  // Writes all of inData at the file position.
  void Write(const GBuffer& inData) override;
  // Moves the file position on by inCount bytes without writing (a pending seek) and returns the distance
  // (0 for a count below 1).
  i64 Skip(i64 inCount) override;
  // File position 0.
  void Rewind() override;
  // Nothing: writes are not buffered.
  void Flush() override;
  // The file's length, learnt once.
  u64 GetSize();

private:
  bool mOwnsFile;
  GFile* mFile;
};
