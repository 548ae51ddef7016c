// The byte output of a file.
#include "core/GFileOutStream.h"

#include "core/GBuffer.h"
#include "core/GExceptionContext.h"
#include "core/GFileSystem.h"

// A missing file is created first, then opened for writing, with truncation on request. mFile is
// set only after both steps succeed; a failure deletes the file object.
GFileOutStream::GFileOutStream(const GPathName& inPathName, bool inTruncate) : mOwnsFile(true), mFile(nullptr) {
  GFile* file = new GFile(inPathName, false);
  try {
    if (!GFileSystem::IsFile(inPathName))
      GFileSystem::CreateFile(inPathName);
    const u32 mode = PUNIXFileImp::kWrite | PUNIXFileImp::kCreate | (inTruncate ? PUNIXFileImp::kTruncate : 0u);
    file->OpenOnce(mode);
  } catch (...) {
    delete file;
    throw;
  }
  mFile = file;
}

GFileOutStream::~GFileOutStream() {
  if (mOwnsFile) {
    delete mFile;
    return;
  }
  // A file the stream does not own is only flushed, never deleted.
  mFile->Flush();
}

void GFileOutStream::Write(const GBuffer& inData) { mFile->Write(inData); }

i64 GFileOutStream::Skip(i64 inCount) {
  if (inCount < 1)
    return 0;
  // The skip is only noted and always returns inCount, even past the file's end. The seek happens
  // at the next write.
  mFile->SetCachedPosition(mFile->GetPosition() + static_cast<u64>(inCount));
  mFile->SetSeekPending();
  return inCount;
}

void GFileOutStream::Rewind() {
  // A stream already at 0 marks no seek.
  if (mFile->GetPosition() == 0)
    return;
  mFile->SetCachedPosition(0);
  mFile->SetSeekPending();
}

void GFileOutStream::Flush() { mFile->Flush(); }

u64 GFileOutStream::GetSize() {
  if (mFile->GetCachedLength() == PUNIXFileImp::kUnset) {
    GExceptionContextScope context(mFile->GetPathName());
    mFile->SetCachedLength(mFile->GetLength());
  }
  return mFile->GetCachedLength();
}
