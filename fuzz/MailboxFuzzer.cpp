// Fuzz target: mailboxes written by a careless or hostile peer: their records walked, searched, posted into and
// read out; their segment headers; and their objects cut down while mapped. Runs in a shared-memory namespace
// of its own where the system allows it; the mailbox names carry this process's pid in any case.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "core/GConsumeError.h"
#include "core/GException.h"
#include "pplink/GIPCMessageQueue.h"
#include "pplink/GIPCModule.h"

namespace {

constexpr u32 kHeaderSize = 4108;

// The POSIX name of an object of this process's mailbox inQueue: "/", the prefix and the mailbox's name.
std::string ObjectName(const char* inPrefix, i32 inQueue) {
  const GIPCIdentifier name = GIPCMessageQueue::MakeName(static_cast<i32>(getpid()), inQueue);
  const GBuffer& bytes = name.GetBuffer();
  return std::string("/") + inPrefix + std::string(reinterpret_cast<const char*>(bytes.mData), bytes.mLength);
}

void RemoveObjects(i32 inQueue) {
  shm_unlink(ObjectName("VorShD", inQueue).c_str());
  shm_unlink(ObjectName("VorShL", inQueue).c_str());
}

// Writes inBytes into the object at inOffset as a peer would, without any lock.
void WriteRaw(const std::string& inName, u32 inOffset, const GBuffer& inBytes) {
  const int fd = shm_open(inName.c_str(), O_RDWR, 0);
  if (fd < 0)
    return;
  if (!inBytes.IsEmpty())
    (void)!pwrite(fd, inBytes.mData, static_cast<size_t>(inBytes.mLength), inOffset);
  close(fd);
}

// Puts a version back into an object whose version word the peer's bytes made 0.
void KeepVersion(const std::string& inName) {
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

void CutDown(const std::string& inName, u32 inSize) {
  const int fd = shm_open(inName.c_str(), O_RDWR, 0);
  if (fd < 0)
    return;
  (void)!ftruncate(fd, inSize);
  close(fd);
}

// Every operation on a mailbox; each may fail with a numbered error, never otherwise.
void UseMailbox(GIPCMessageQueue& ioQueue, u32 inKind, const GBuffer& inPayload) {
  GConsumeError("a numbered error is this input's sound rejection", [&] { ioQueue.Contains(inKind, inPayload); });
  GConsumeError("a numbered error is this input's sound rejection", [&] { ioQueue.PostIfAbsent(inKind, inPayload); });
  ioQueue.Post(inKind, inPayload);
  GConsumeError("a numbered error is this input's sound rejection", [&] {
    GIPCMessageArray messages;
    ioQueue.ReadAll(messages);
  });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::MakeSharedMemoryPrivate();
  fuzz::StartFramework();
  GIPCModule::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  fuzz::StartFramework();
  fuzz::InputReader input(inData, inSize);
  const uint8_t mode = input.Byte();
  const u32 kind = input.Byte();
  const GBuffer payload = input.Bytes(input.Byte());
  const i32 own = static_cast<i32>(getpid());
  GConsumeError("a numbered error is this input's sound rejection", [&] {
    switch (mode % 3) {
      case 0: {
        // The records: the user area as the peer left it.
        static std::unique_ptr<GIPCMessageQueue> sQueue;
        if (!sQueue) {
          bool created = false;
          sQueue.reset(new GIPCMessageQueue(-1, own, 0, created));
        }
        const GBuffer area = input.Bytes(GIPCMessageQueue::kUserSize);
        const std::string zeros(GIPCMessageQueue::kUserSize, '\0');
        WriteRaw(ObjectName("VorShD", 0), kHeaderSize, GBuffer(zeros.data(), static_cast<i32>(zeros.size())));
        WriteRaw(ObjectName("VorShD", 0), kHeaderSize, area);
        UseMailbox(*sQueue, kind, payload);
        break;
      }
      case 1: {
        // The segment headers: data and lock objects as the peer left them, then opened.
        RemoveObjects(1);
        {
          bool created = false;
          GIPCMessageQueue made(-1, own, 1, created);
          made.Post(kind, payload);
          // A version of 0 (or a lock without its magic) makes an unfinished segment, which every open waits
          // for two seconds; the unit tests cover that, here it would only slow the run down, so a version of 0
          // becomes 1 and the lock's magic stays. Of the lock object only the version and the count change: a
          // lock word naming a running process is waited for without limit, as the lock's holders expect.
          WriteRaw(ObjectName("VorShD", 1), 0, input.Bytes(kHeaderSize));
          KeepVersion(ObjectName("VorShD", 1));
          WriteRaw(ObjectName("VorShL", 1), 4, input.Bytes(8));
          KeepVersion(ObjectName("VorShL", 1));
          GConsumeError("a numbered error is this input's sound rejection", [&] {
            GIPCMessageQueue opened(-1, own, 1);
            UseMailbox(opened, kind, payload);
          });
        }
        RemoveObjects(1);
        break;
      }
      default: {
        // Objects cut down, or grown, while mapped.
        RemoveObjects(2);
        {
          bool created = false;
          GIPCMessageQueue queue(-1, own, 2, created);
          queue.Post(kind, payload);
          CutDown(ObjectName("VorShD", 2), input.Word() % (kHeaderSize + GIPCMessageQueue::kUserSize + 64));
          if ((mode & 0x80) != 0)
            CutDown(ObjectName("VorShL", 2), input.Byte() % 96);
          UseMailbox(queue, kind, payload);
        }
        RemoveObjects(2);
        break;
      }
    }
  });
  return 0;
}
