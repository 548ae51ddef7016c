// The shared-memory objects of the mailboxes and the directory as another process reaches them, through their POSIX
// names and without any lock, and the record layout of a mailbox read from its bytes on their own, so that the fuzz
// targets can hold what the code does against what the bytes say.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/GTypes.h"

namespace fuzz {

// A mailbox's user area, and where a data object keeps its user area.
constexpr u32 kMailboxUserSize = 32768;
constexpr u32 kSegmentHeaderSize = 4108;

// inSize bytes of the object from inOffset (zeros where it has none).
inline std::string ReadObject(const std::string& inName, u32 inOffset, u32 inSize) {
  std::string bytes(inSize, '\0');
  const int fd = shm_open(inName.c_str(), O_RDONLY, 0);
  if (fd >= 0) {
    (void)!pread(fd, bytes.data(), bytes.size(), inOffset);
    close(fd);
  }
  return bytes;
}

// Writes inBytes into the object at inOffset as a peer would.
inline void WriteObject(const std::string& inName, u32 inOffset, const std::string& inBytes) {
  const int fd = shm_open(inName.c_str(), O_RDWR, 0);
  if (fd < 0)
    return;
  if (!inBytes.empty())
    (void)!pwrite(fd, inBytes.data(), inBytes.size(), inOffset);
  close(fd);
}

// Puts a version back into an object whose version word a peer's bytes made 0 (an unfinished segment, which every
// open waits for; the unit tests cover that).
inline void KeepVersion(const std::string& inName) {
  const int fd = shm_open(inName.c_str(), O_RDWR, 0);
  if (fd < 0)
    return;
  u32 version = 0;
  if (pread(fd, &version, 4, 4) == 4 && version == 0) {
    version = 1;
    (void)!pwrite(fd, &version, 4, 4);
  }
  close(fd);
}

// Cuts the object down (or out) to inSize bytes.
inline void CutObject(const std::string& inName, u32 inSize) {
  const int fd = shm_open(inName.c_str(), O_RDWR, 0);
  if (fd < 0)
    return;
  (void)!ftruncate(fd, inSize);
  close(fd);
}

inline u32 WordAt(const std::string& inBytes, u32 inOffset) {
  u32 word = 0;
  std::memcpy(&word, inBytes.data() + inOffset, 4);
  return word;
}

inline std::string Word(u32 inValue) { return std::string(reinterpret_cast<const char*>(&inValue), 4); }

// One message record of a mailbox.
struct MailboxMessage {
  u32 mOffset;
  u32 mSize;  // the whole record's
  u32 mSender;
  u32 mKind;
  std::string mPayload;
};

// The mailbox as its layout reads: the records from offset 8 up to the end offset, each of type and length, a
// message of type 1 with its sender, kind, payload length and payload. False for a layout that cannot be right,
// outMessages then holding the messages before the damage.
inline bool ReadMailboxLayout(const std::string& inArea, u32& outEnd, std::vector<MailboxMessage>& outMessages) {
  outMessages.clear();
  outEnd = WordAt(inArea, 4);
  if (outEnd < 8 || outEnd > kMailboxUserSize)
    return false;
  for (u32 offset = 8; offset < outEnd;) {
    if (outEnd - offset < 8)
      return false;
    const u32 type = WordAt(inArea, offset);
    const u32 length = WordAt(inArea, offset + 4);
    if (length > outEnd - offset - 8)
      return false;
    if (type == 1) {
      if (length < 12 || WordAt(inArea, offset + 16) > length - 12)
        return false;
      outMessages.push_back(MailboxMessage{offset, 8 + length, WordAt(inArea, offset + 8), WordAt(inArea, offset + 12),
                                           inArea.substr(offset + 20, WordAt(inArea, offset + 16))});
    }
    offset += 8 + length;
  }
  return true;
}

}  // namespace fuzz
