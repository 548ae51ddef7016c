// The process table from /proc: command names, parents and real user ids.
#include "standin/ProcessTable.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace standin {
namespace {

// What one read of a /proc file asks for.
constexpr size_t kReadChunk = 1024;

// Reads a small /proc file from its start, its path taken relative to the folder open on inFolder (AT_FDCWD: the
// current folder, or an absolute path), until its end or until inEnough(text, last read's length) says the text
// holds what the caller needs; false when it cannot be opened.
template <class Enough>
bool ReadSmallFile(int inFolder, const char* inPath, std::string& outText, Enough inEnough) {
  outText.clear();
  int fd = openat(inFolder, inPath, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  char chunk[kReadChunk];
  for (;;) {
    ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      break;
    outText.append(chunk, static_cast<size_t>(got));
    if (inEnough(outText, static_cast<size_t>(got)))
      break;
  }
  close(fd);
  return true;
}

bool ReadSmallFile(int inFolder, const char* inPath, std::string& outText) {
  return ReadSmallFile(inFolder, inPath, outText, [](const std::string&, size_t) { return false; });
}

// A one-line file such as `comm` is whole once a read comes back short with the line's end: the kernel makes the
// text of such a file at once and hands it out in one piece, so the read that would only find the end is spared.
bool HoldsOneLineFile(const std::string& inText, size_t inLastRead) {
  return inLastRead < kReadChunk && inText.back() == '\n';
}

bool ParsePid(const char* inText, int32_t& outPid) {
  if (*inText < '1' || *inText > '9')
    return false;
  char* end = nullptr;
  long value = std::strtol(inText, &end, 10);
  if (*end != '\0' || value > INT32_MAX)
    return false;
  outPid = static_cast<int32_t>(value);
  return true;
}

std::string ProcPath(int32_t inPid, const char* inLeaf) { return "/proc/" + std::to_string(inPid) + "/" + inLeaf; }

bool ReadSmallFile(const char* inPath, std::string& outText) { return ReadSmallFile(AT_FDCWD, inPath, outText); }

// "PID/leaf", relative to /proc.
struct EntryPath {
  EntryPath(const char* inPid, const char* inLeaf) {
    const size_t pid = std::strlen(inPid);
    const size_t leaf = std::strlen(inLeaf);
    mFits = pid + 1 + leaf < sizeof mText;
    if (mFits) {
      std::memcpy(mText, inPid, pid);
      mText[pid] = '/';
      std::memcpy(mText + pid + 1, inLeaf, leaf + 1);
    }
  }
  bool mFits;
  char mText[64];
};

template <class... Enough>
bool ReadEntryFile(int inProc, const char* inPid, const char* inLeaf, std::string& outText, Enough... inEnough) {
  const EntryPath path(inPid, inLeaf);
  return path.mFits && ReadSmallFile(inProc, path.mText, outText, inEnough...);
}

// The value of a "Key:\tvalue ..." line of /proc/PID/status as a number; false when absent.
bool StatusField(const std::string& inStatus, const char* inKey, long& outValue) {
  size_t keyLength = std::strlen(inKey);
  for (size_t pos = 0; pos < inStatus.size();) {
    size_t end = inStatus.find('\n', pos);
    if (end == std::string::npos)
      end = inStatus.size();
    if (inStatus.compare(pos, keyLength, inKey) == 0) {
      const char* value = inStatus.c_str() + pos + keyLength;
      char* stop = nullptr;
      outValue = std::strtol(value, &stop, 10);
      return stop != value;
    }
    pos = end + 1;
  }
  return false;
}

// Whether inText holds the whole "Key:\tvalue" line of inKey of /proc/PID/status.
bool HoldsStatusLine(const std::string& inText, const char* inKey) {
  const size_t keyLength = std::strlen(inKey);
  size_t start = 0;
  if (inText.compare(0, keyLength, inKey) != 0) {
    start = inText.find(std::string("\n") + inKey);
    if (start == std::string::npos)
      return false;
    start += 1 + keyLength;
  }
  return inText.find('\n', start) != std::string::npos;
}

std::string Argv0(int32_t inPid) {
  std::string cmdline;
  if (!ReadSmallFile(ProcPath(inPid, "cmdline").c_str(), cmdline))
    return std::string();
  return std::string(cmdline.c_str());
}

}  // namespace

bool ParseStat(const std::string& inStat, std::string& outComm, int32_t& outParentPid) {
  size_t open = inStat.find('(');
  size_t close = inStat.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open)
    return false;
  outComm.assign(inStat, open + 1, close - open - 1);
  // After ") " come the state and the parent pid.
  if (close + 4 > inStat.size())
    return false;
  const char* fields = inStat.c_str() + close + 2;
  const char* space = std::strchr(fields, ' ');
  if (space == nullptr)
    return false;
  outParentPid = static_cast<int32_t>(std::strtol(space + 1, nullptr, 10));
  return true;
}

namespace {

// The 22nd field of /proc/PID/stat, the start time in clock ticks after the boot, as its digits.
bool StartTimeField(const std::string& inStat, std::string& outTicks) {
  const size_t close = inStat.rfind(')');
  if (close == std::string::npos)
    return false;
  // After ") " come the state (field 3) and the fields up to the start time (field 22).
  size_t at = close + 2;
  for (int field = 3; field < 22 && at < inStat.size(); ++field) {
    at = inStat.find(' ', at);
    if (at == std::string::npos)
      return false;
    ++at;
  }
  const size_t end = inStat.find_first_not_of("0123456789", at);
  if (at >= inStat.size() || end == at)
    return false;
  outTicks = inStat.substr(at, end == std::string::npos ? std::string::npos : end - at);
  return true;
}

// The system's boot id, read once; empty when it cannot be read.
const std::string& BootID() {
  static const std::string sID = [] {
    std::string text;
    if (!ReadSmallFile("/proc/sys/kernel/random/boot_id", text))
      return std::string();
    const size_t end = text.find_first_of("\n ");
    return end == std::string::npos ? text : text.substr(0, end);
  }();
  return sID;
}

}  // namespace

std::string ShortCommandName(const std::string& inComm, const std::string& inArgv0) {
  if (inComm.size() + 1 != kMaxCommandLength)
    return inComm;
  size_t slash = inArgv0.rfind('/');
  std::string base = slash == std::string::npos ? inArgv0 : inArgv0.substr(slash + 1);
  if (base.compare(0, inComm.size(), inComm) != 0)
    return inComm;
  return base.substr(0, kMaxCommandLength);
}

bool ReadProcessTable(bool inOwnUserOnly, std::vector<ProcessRecord>& outRecords, bool inWithParents) {
  outRecords.clear();
  DIR* proc = opendir("/proc");
  if (proc == nullptr)
    return false;
  const int procFolder = dirfd(proc);
  const uid_t ownUid = getuid();
  std::string text;
  std::string comm;
  while (dirent* entry = readdir(proc)) {
    ProcessRecord record;
    if (!ParsePid(entry->d_name, record.pid))
      continue;
    if (inWithParents) {
      if (!ReadEntryFile(procFolder, entry->d_name, "stat", text) || !ParseStat(text, comm, record.parentPid))
        continue;
    } else {
      // The command name alone, as `comm` holds it with a line end.
      if (!ReadEntryFile(procFolder, entry->d_name, "comm", comm, &HoldsOneLineFile))
        continue;
      if (!comm.empty() && comm.back() == '\n')
        comm.pop_back();
    }
    if (inOwnUserOnly) {
      long uid = 0;
      if (!ReadEntryFile(procFolder, entry->d_name, "status", text) || !StatusField(text, "Uid:", uid) ||
          static_cast<uid_t>(uid) != ownUid)
        continue;
    }
    if (comm.size() + 1 == kMaxCommandLength) {
      std::string cmdline;
      const std::string argv0 =
          ReadEntryFile(procFolder, entry->d_name, "cmdline", cmdline) ? std::string(cmdline.c_str()) : std::string();
      record.command = ShortCommandName(comm, argv0);
    } else {
      record.command = comm;
    }
    outRecords.push_back(std::move(record));
  }
  closedir(proc);
  return true;
}

bool ReadProcessExecutablePath(int32_t inPid, std::string& outPath) {
  char buffer[4096];
  ssize_t length = readlink(ProcPath(inPid, "exe").c_str(), buffer, sizeof buffer);
  if (length > 0 && static_cast<size_t>(length) < sizeof buffer) {
    outPath.assign(buffer, static_cast<size_t>(length));
    static const std::string kDeleted = " (deleted)";
    if (outPath.size() > kDeleted.size() &&
        outPath.compare(outPath.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0)
      outPath.resize(outPath.size() - kDeleted.size());
    return true;
  }
  outPath = Argv0(inPid);
  return !outPath.empty();
}

bool IsProcessListed(int32_t inPid) {
  if (inPid < 1)
    return false;
  std::string status;
  long tgid = 0;
  // Tgid is among the first lines: the read stops once its line is whole.
  return ReadSmallFile(AT_FDCWD, ProcPath(inPid, "status").c_str(), status,
                       [](const std::string& inText, size_t) { return HoldsStatusLine(inText, "Tgid:"); }) &&
         StatusField(status, "Tgid:", tgid) && tgid == inPid;
}

bool ReadProcessRunID(int32_t inPid, std::string& outID) {
  outID.clear();
  std::string stat;
  std::string ticks;
  if (inPid < 1 || !ReadSmallFile(ProcPath(inPid, "stat").c_str(), stat) || !StartTimeField(stat, ticks))
    return false;
  outID = BootID() + "-" + ticks;
  return true;
}

}  // namespace standin
