// Open files as POSIX descriptors with whole-file record locks.
#include "platform/PUNIXFileImp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "PMacFileSystemSupport.h"
#include "core/GBuffer.h"
#include "core/GException.h"
#include "core/GFileSystem.h"

namespace {

void ThrowErrno(int inErrno) { throw PUNIXSystemException(inErrno); }

// A lock over the whole file: length 0 from offset 0 reaches to the end, however far the file
// grows.
flock WholeFile(short inType) {
  flock lock{};
  lock.l_type = inType;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  return lock;
}

}  // namespace

GCommonFileImp::~GCommonFileImp() = default;

PUNIXFileImp::~PUNIXFileImp() = default;

void PUNIXFileImp::Open(u32 inMode) {
  const bool read = (inMode & kRead) != 0;
  const bool write = (inMode & kWrite) != 0;
  const bool truncate = (inMode & kTruncate) != 0;
  // Read with write or truncate gives O_RDWR, write alone gives O_WRONLY, and anything else gives
  // O_RDONLY. Truncate alone stays read-only, and because O_RDONLY has no bit, the truncation
  // below is skipped.
  int flags = read && (write || truncate) ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  const GPathName& path = GetPathName();
  if (inMode & kCreate) {
    flags |= O_CREAT;
    const GPathName folder = path.GetContainingFolder();
    if (!GFileSystem::IsFolder(folder))
      GFileSystem::CreateFolder(folder);
  }
  // The file is truncated only once its lock is granted, so that a refused open destroys nothing.
  flags |= O_NONBLOCK | O_CLOEXEC;
  const std::string native = pmacfs::MakeNativeString(path);
  const int fd = open(native.c_str(), flags, 0600);
  if (fd < 0)
    ThrowErrno(errno);
  // The new descriptor is stored before the old one is closed, so a failing close still leaves the
  // object holding the new one.
  if (mFD >= 0) {
    const int previous = mFD;
    mFD = fd;
    if (close(previous) != 0)
      ThrowErrno(errno);
  }
  mFD = fd;
  if (write || read) {
    // Writers take an exclusive lock and readers a shared one. F_SETLK never waits, so a
    // conflicting lock held elsewhere throws at once, with the descriptor kept in mFD. A file
    // system without locks (ENOTSUP) opens unlocked.
    flock lock = WholeFile(write ? F_WRLCK : F_RDLCK);
    errno = 0;
    if (fcntl(mFD, F_SETLK, &lock) != 0 && errno != ENOTSUP)
      ThrowErrno(errno);
  }
  if (truncate && flags & (O_WRONLY | O_RDWR)) {
    if (ftruncate(mFD, 0) != 0)
      ThrowErrno(errno);
  }
}

void PUNIXFileImp::Close() {
  if (mFD < 0)
    return;
  const int fd = mFD;
  // Cleared first, so a failing close never leaves the descriptor to be closed again.
  mFD = -1;
  if (close(fd) != 0)
    ThrowErrno(errno);
}

void PUNIXFileImp::Reopen(u32 inMode) {
  Close();
  Open(inMode);
}

void PUNIXFileImp::Flush() {}

// Reads at most inCount bytes, retrying after a signal. A cached position of 100 with 40 bytes
// read becomes 140; an unset one is taken from Tell.
i32 PUNIXFileImp::ReadBytes(GBuffer& outData, i32 inCount) {
  outData.Reserve(inCount);
  ssize_t got;
  do {
    got = read(mFD, outData.GetWritableData(), static_cast<size_t>(inCount));
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    outData.SetLength(0);
    ThrowErrno(errno);
  }
  outData.SetLength(static_cast<i32>(got));
  const u64 position = GetCachedPosition();
  SetCachedPosition(position != kUnset ? position + static_cast<u64>(got) : static_cast<u64>(Tell()));
  return static_cast<i32>(got);
}

i32 PUNIXFileImp::WriteBytes(const GBuffer& inData) {
  const u8* bytes = inData.mData;
  size_t left = static_cast<size_t>(inData.mLength);
  // write() may take only part of the data, so it loops; a write that takes zero bytes becomes
  // EIO. A known length of 500 with 40 bytes written at 480 grows to 520.
  while (left > 0) {
    const ssize_t put = write(mFD, bytes, left);
    if (put < 0) {
      if (errno == EINTR)
        continue;
      ThrowErrno(errno);
    }
    if (put == 0)
      ThrowErrno(EIO);
    bytes += put;
    left -= static_cast<size_t>(put);
  }
  const u64 position = GetCachedPosition();
  const u64 end = position != kUnset ? position + static_cast<u64>(inData.mLength) : static_cast<u64>(Tell());
  SetCachedPosition(end);
  const u64 length = GetCachedLength();
  if (length != kUnset && end > length)
    SetCachedLength(end);
  return inData.mLength;
}

u64 PUNIXFileImp::GetLength() {
  // Without a descriptor the path is looked up with stat; a missing file has no length (kUnset).
  if (mFD < 0) {
    struct stat info {};
    if (stat(pmacfs::MakeNativeString(GetPathName()).c_str(), &info) != 0) {
      if (errno == ENOENT)
        return kUnset;
      ThrowErrno(errno);
    }
    return static_cast<u64>(info.st_size);
  }
  // The end is found by seeking there and back. The cached position is dropped so that the next
  // read or write takes it from Tell.
  const off_t current = lseek(mFD, 0, SEEK_CUR);
  if (current < 0)
    ThrowErrno(errno);
  const off_t end = lseek(mFD, 0, SEEK_END);
  if (end < 0)
    ThrowErrno(errno);
  SetCachedPosition(kUnset);
  if (lseek(mFD, current, SEEK_SET) < 0)
    ThrowErrno(errno);
  return static_cast<u64>(end);
}

i64 PUNIXFileImp::Tell() {
  const off_t offset = lseek(mFD, 0, SEEK_CUR);
  if (offset < 0)
    ThrowErrno(errno);
  return static_cast<i64>(offset);
}

void PUNIXFileImp::SyncPosition() {
  const u64 position = GetCachedPosition();
  // Seeks only when the cached position differs from the real offset.
  if (position == kUnset || static_cast<u64>(Tell()) == position)
    return;
  if (lseek(mFD, static_cast<off_t>(position), SEEK_SET) < 0)
    ThrowErrno(errno);
}

bool PUNIXFileImp::IsWriteLockedByOther(const GPathName& inPath) {
  GPathName target = inPath;
  if (GFileSystem::IsAlias(inPath))
    GFileSystem::ResolveAlias(inPath, target);
  const int fd = open(pmacfs::MakeNativeString(target).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno != 0)
      ThrowErrno(errno);
    return false;
  }
  flock lock = WholeFile(F_WRLCK);
  errno = 0;
  // F_GETLK reports whether a write lock would conflict, leaving l_type as F_UNLCK when none
  // would. errno is saved before close, which may change it.
  const int result = fcntl(fd, F_GETLK, &lock);
  const int error = errno;
  close(fd);
  if (result != 0) {
    if (error == ENOTSUP)
      return false;
    ThrowErrno(error);
  }
  return lock.l_type != F_UNLCK;
}
