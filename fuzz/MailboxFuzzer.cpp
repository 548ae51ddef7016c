// Fuzz target: mailboxes written by a careless or hostile peer: their records walked, searched, posted into, taken
// out one by one and read out, each step held against the record layout read independently from the bytes (a
// sound mailbox answers as its records say and keeps them laid out, a post is found, taken out and read back; a
// damaged one fails every step with 40167 and keeps every byte); their segment headers; and their objects cut down
// while mapped. Runs in a shared-memory namespace of its own where the system allows it; the mailbox names carry
// this process's pid in any case.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "SharedObjects.h"
#include "core/GConsumeError.h"
#include "core/GException.h"
#include "core/GIPCErrorCodes.h"
#include "pplink/GIPCMessageQueue.h"
#include "pplink/GIPCModule.h"

namespace {

using fuzz::CutObject;
using fuzz::KeepVersion;
using fuzz::Word;
using fuzz::WordAt;

constexpr u32 kHeaderSize = fuzz::kSegmentHeaderSize;
constexpr u32 kUserSize = GIPCMessageQueue::kUserSize;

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

// The mailbox's user area as another process sees it.
std::string ReadArea(const std::string& inName) { return fuzz::ReadObject(inName, kHeaderSize, kUserSize); }

void WriteRaw(const std::string& inName, u32 inOffset, const std::string& inBytes) {
  fuzz::WriteObject(inName, inOffset, inBytes);
}

void WriteRaw(const std::string& inName, u32 inOffset, const GBuffer& inBytes) {
  fuzz::WriteObject(inName, inOffset,
                    std::string(reinterpret_cast<const char*>(inBytes.mData), inBytes.IsEmpty() ? 0 : inBytes.mLength));
}

// The mailbox's header and records up to the end offset: what a step must leave as the layout says.
std::string Used(const std::string& inArea) {
  const u32 end = WordAt(inArea, 4);
  return inArea.substr(0, end <= kUserSize ? end : kUserSize);
}

bool Fails(const std::function<void()>& inStep, u32 inCode) {
  try {
    inStep();
  } catch (const GException& e) {
    return e.GetCode() == inCode;
  }
  return false;
}

// Every step on the mailbox, each held against the layout read from its bytes before and after.
void CheckSteps(GIPCMessageQueue& ioQueue, u32 inKind, const GBuffer& inPayload) {
  const std::string name = ObjectName("VorShD", 0);
  const std::string payload(reinterpret_cast<const char*>(inPayload.mData),
                            inPayload.IsEmpty() ? 0 : static_cast<size_t>(inPayload.mLength));
  const u32 own = static_cast<u32>(getpid());
  std::string area = ReadArea(name);
  u32 end = 0;
  std::vector<fuzz::MailboxMessage> messages;
  const bool sound = fuzz::ReadMailboxLayout(area, end, messages);
  auto holds = [&](u32 inSender, bool inAnySender) {
    for (const fuzz::MailboxMessage& message : messages) {
      if ((inAnySender || message.mSender == inSender) && message.mKind == inKind && message.mPayload == payload)
        return &message - messages.data();
    }
    return static_cast<std::ptrdiff_t>(-1);
  };
  if (!sound) {
    // A damaged mailbox: a search answers only when it finds its message before the damage, every other step
    // fails or refuses, and no byte changes.
    const bool before = holds(0, true) >= 0;
    fuzz::Require(before ? ioQueue.Contains(inKind, inPayload)
                         : Fails([&] { ioQueue.Contains(inKind, inPayload); }, GIPCError::kMapFailed),
                  "a search of a damaged mailbox finds a message before the damage, else fails with 40167");
    fuzz::Require(!ioQueue.Post(inKind, inPayload), "a post into a damaged mailbox fails");
    fuzz::Require(!ioQueue.PostFrom(own + 1, inKind, inPayload), "a post into a damaged mailbox fails");
    fuzz::Require(before ? ioQueue.PostIfAbsent(inKind, inPayload)
                         : Fails([&] { ioQueue.PostIfAbsent(inKind, inPayload); }, GIPCError::kMapFailed),
                  "a post-if-absent into a damaged mailbox finds the message before the damage, else fails");
    fuzz::Require(Fails([&] { ioQueue.RemoveOne(own, inKind, inPayload); }, GIPCError::kMapFailed),
                  "a take-out from a damaged mailbox fails with 40167");
    GIPCMessageArray read;
    fuzz::Require(Fails([&] { ioQueue.ReadAll(read); }, GIPCError::kMapFailed) && read.mCount == 0,
                  "a read of a damaged mailbox fails with 40167 and takes nothing");
    fuzz::Require(ReadArea(name) == area, "a damaged mailbox keeps every byte");
    return;
  }
  fuzz::Require(ioQueue.Contains(inKind, inPayload) == (holds(0, true) >= 0), "a search finds what the records hold");

  // A post appends one record at the end offset when there is room, and nothing else changes.
  std::string expected = Used(area);
  const bool room = kUserSize - end >= payload.size() + 20;
  if (room)
    expected += Word(1) + Word(static_cast<u32>(payload.size()) + 12) + Word(own) + Word(inKind) +
                Word(static_cast<u32>(payload.size())) + payload;
  std::memcpy(expected.data() + 4, Word(static_cast<u32>(expected.size())).data(), 4);
  fuzz::Require(ioQueue.Post(inKind, inPayload) == room, "a post succeeds when the record has room");
  area = ReadArea(name);
  fuzz::Require(Used(area) == expected, "a post appends its record and changes nothing else");
  fuzz::Require(fuzz::ReadMailboxLayout(area, end, messages), "a post leaves the records laid out");
  fuzz::Require(!room || ioQueue.Contains(inKind, inPayload), "a posted message is found");

  // A take-out removes the first matching record from this sender; the records after it move down over it.
  const std::ptrdiff_t first = holds(own, false);
  expected = Used(area);
  if (first >= 0) {
    const fuzz::MailboxMessage& removed = messages[static_cast<size_t>(first)];
    expected.erase(removed.mOffset, removed.mSize);
    std::memcpy(expected.data() + 4, Word(static_cast<u32>(expected.size())).data(), 4);
  }
  fuzz::Require(ioQueue.RemoveOne(own, inKind, inPayload) == (first >= 0), "a take-out finds the posted message");
  area = ReadArea(name);
  fuzz::Require(Used(area) == expected, "a take-out removes just its record");
  fuzz::Require(fuzz::ReadMailboxLayout(area, end, messages), "a take-out leaves the records laid out");

  // A post when absent appends only what no record holds.
  const bool absent = holds(0, true) < 0;
  bool appended = true;
  fuzz::Require(
      ioQueue.PostIfAbsent(inKind, inPayload, &appended) == (!absent || kUserSize - end >= payload.size() + 20),
      "a post-if-absent succeeds when the message is there or has room");
  fuzz::Require(!appended || absent, "a post-if-absent appends only what is missing");
  area = ReadArea(name);
  fuzz::Require(fuzz::ReadMailboxLayout(area, end, messages), "a post-if-absent leaves the records laid out");

  // The read gives every message in mailbox order and empties the mailbox.
  GIPCMessageArray read;
  ioQueue.ReadAll(read);
  fuzz::Require(read.mCount == static_cast<i32>(messages.size()), "the read takes every message");
  for (i32 i = 0; i < read.mCount; ++i) {
    const fuzz::MailboxMessage& message = messages[static_cast<size_t>(i)];
    const GBuffer& got = read[i]->GetPayload();
    fuzz::Require(
        read[i]->GetSender() == message.mSender && read[i]->GetKind() == message.mKind &&
            std::string(reinterpret_cast<const char*>(got.mData), got.IsEmpty() ? 0 : got.mLength) == message.mPayload,
        "the read gives each message as its record holds it");
  }
  fuzz::Require(WordAt(ReadArea(name), 4) == 8, "the read leaves the mailbox empty");
}

// Every operation on a mailbox; each may fail with a numbered error, never otherwise.
void UseMailbox(GIPCMessageQueue& ioQueue, u32 inKind, const GBuffer& inPayload) {
  GConsumeError("a numbered error is this input's sound rejection", [&] { ioQueue.Contains(inKind, inPayload); });
  GConsumeError("a numbered error is this input's sound rejection", [&] { ioQueue.PostIfAbsent(inKind, inPayload); });
  ioQueue.Post(inKind, inPayload);
  GConsumeError("a numbered error is this input's sound rejection",
                [&] { ioQueue.RemoveOne(static_cast<u32>(getpid()), inKind, inPayload); });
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
        const GBuffer area = input.Bytes(kUserSize);
        WriteRaw(ObjectName("VorShD", 0), kHeaderSize, std::string(kUserSize, '\0'));
        WriteRaw(ObjectName("VorShD", 0), kHeaderSize, area);
        CheckSteps(*sQueue, kind, payload);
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
          CutObject(ObjectName("VorShD", 2), input.Word() % (kHeaderSize + kUserSize + 64));
          if ((mode & 0x80) != 0)
            CutObject(ObjectName("VorShL", 2), input.Byte() % 96);
          UseMailbox(queue, kind, payload);
        }
        RemoveObjects(2);
        break;
      }
    }
  });
  return 0;
}
