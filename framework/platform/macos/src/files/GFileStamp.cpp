// GFileStamp: a file's stamp from stat, and whether it is too recent to prove anything.
#include "core/GFileStamp.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cerrno>

#include "PMacFileSystemSupport.h"

namespace {

constexpr i64 kNanoseconds = 1000000000;

i64 Nanoseconds(const timespec& inTime) {
  return static_cast<i64>(inTime.tv_sec) * kNanoseconds + static_cast<i64>(inTime.tv_nsec);
}

// The tick of the clock that file times are taken from (the kernel's coarse clock), at least a millisecond.
i64 FileClockTick() {
  timespec resolution{};
  if (clock_getres(CLOCK_REALTIME_COARSE, &resolution) != 0)
    return 10 * 1000000;
  return std::max<i64>(Nanoseconds(resolution), 1000000);
}

}  // namespace

bool GFileStamp::Take(const GPathName& inPath, GFileStamp& outStamp) {
  outStamp = GFileStamp();
  struct stat info {};
  if (stat(pmacfs::MakeNativeString(inPath).c_str(), &info) != 0)
    return errno == ENOENT || errno == ENOTDIR;
  outStamp.mExists = true;
  outStamp.mDevice = static_cast<u64>(info.st_dev);
  outStamp.mInode = static_cast<u64>(info.st_ino);
  outStamp.mSize = static_cast<i64>(info.st_size);
  outStamp.mModified = Nanoseconds(info.st_mtim);
  outStamp.mChanged = Nanoseconds(info.st_ctim);
  return true;
}

bool GFileStamp::IsTooRecent() const {
  if (!mExists)
    return false;
  timespec now{};
  if (clock_gettime(CLOCK_REALTIME, &now) != 0)
    return true;
  const i64 latest = std::max(mModified, mChanged);
  const bool wholeSeconds = mModified % kNanoseconds == 0 && mChanged % kNanoseconds == 0;
  const i64 window = wholeSeconds ? 2 * kNanoseconds : 2 * FileClockTick();
  return Nanoseconds(now) - latest < window;
}
