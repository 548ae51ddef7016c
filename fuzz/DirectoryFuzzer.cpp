// Fuzz target: the mailbox directory as a peer may leave it: its records walked by every search, set pending and
// removed, each step held against the records read independently from the bytes (searches answer as the records
// say, a pending flag changes only in the first record of its mailbox, a removal takes out every record of its
// process and keeps the others with their flags; a corrupt directory lists nothing and keeps every byte); and its
// segment header as a peer may leave it, then opened. The directory's names are fixed, so the target takes the test
// variant ("GIPCTest_PP"), which nothing else uses, in a shared-memory namespace of its own where the system
// allows it.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "FuzzSupport.h"
#include "SharedObjects.h"
#include "core/GArray.h"
#include "core/GConsumeError.h"
#include "core/GException.h"
#include "pplink/GIPCDirectory.h"
#include "pplink/GIPCModule.h"
#include "pplink/GIPSharedMemory.h"

namespace {

using fuzz::KeepVersion;
using fuzz::WordAt;

constexpr i32 kTestVariant = 1;
constexpr u32 kHeaderSize = fuzz::kSegmentHeaderSize;
constexpr u32 kUserSize = GIPCDirectory::kUserSize;

std::string ObjectName(const char* inPrefix) {
  const GBuffer name = GIPCDirectory::MakeName(kTestVariant);
  return std::string("/") + inPrefix + std::string(reinterpret_cast<const char*>(name.mData), name.mLength);
}

void RemoveObjects() {
  shm_unlink(ObjectName("VorShD").c_str());
  shm_unlink(ObjectName("VorShL").c_str());
}

void WriteRaw(const std::string& inName, u32 inOffset, const GBuffer& inBytes) {
  fuzz::WriteObject(inName, inOffset,
                    std::string(reinterpret_cast<const char*>(inBytes.mData), inBytes.IsEmpty() ? 0 : inBytes.mLength));
}

std::string ReadArea() { return fuzz::ReadObject(ObjectName("VorShD"), kHeaderSize, kUserSize); }

using Record = std::tuple<u32, u32, u32>;  // pid, mailbox, pending

// The records as the layout reads; false for a directory whose end offset cannot be right.
bool ReadRecords(const std::string& inArea, std::vector<Record>& outRecords) {
  outRecords.clear();
  const u32 end = WordAt(inArea, GIPCDirectory::kEndOffset);
  if (end < GIPCDirectory::kFirstRecord || end > kUserSize ||
      (end - GIPCDirectory::kFirstRecord) % GIPCDirectory::kRecordSize != 0)
    return false;
  for (u32 offset = GIPCDirectory::kFirstRecord; offset < end; offset += GIPCDirectory::kRecordSize)
    outRecords.emplace_back(WordAt(inArea, offset), WordAt(inArea, offset + 4), WordAt(inArea, offset + 8));
  return true;
}

std::vector<Record> Sorted(std::vector<Record> inRecords) {
  std::sort(inRecords.begin(), inRecords.end());
  return inRecords;
}

// Steps chosen by the input, each held against the records before and after it.
void CheckSteps(GIPCDirectory& ioDirectory, i32 inPid, i32 inQueue, uint8_t inSteps) {
  const u32 pid = static_cast<u32>(inPid);
  const u32 queue = static_cast<u32>(inQueue);
  for (uint8_t step = 0; step < 6; ++step) {
    const std::string area = ReadArea();
    std::vector<Record> records;
    const bool sound = ReadRecords(area, records);
    auto first = std::find_if(records.begin(), records.end(), [&](const Record& inRecord) {
      return std::get<0>(inRecord) == pid && std::get<1>(inRecord) == queue;
    });
    const bool listed = std::any_of(records.begin(), records.end(),
                                    [&](const Record& inRecord) { return std::get<0>(inRecord) == pid; });
    std::vector<Record> expected = records;
    switch ((inSteps >> step) & 7) {
      case 0:
        fuzz::Require(ioDirectory.HasProcess(inPid) == listed, "a process is found when a record lists it");
        break;
      case 1: {
        GArray<i32> queues;
        i32 session = 12345;
        ioDirectory.FindQueues(inPid, session, queues);
        std::vector<u32> found;
        for (i32 i = 0; i < queues.mCount; ++i)
          found.push_back(static_cast<u32>(queues[i]));
        std::vector<u32> listedQueues;
        for (const Record& record : records) {
          if (std::get<0>(record) == pid)
            listedQueues.push_back(std::get<1>(record));
        }
        fuzz::Require(found == listedQueues, "the mailboxes found are those the records list, in their order");
        fuzz::Require(found.empty() || session == ioDirectory.GetSession(), "they are found in the own session");
        break;
      }
      case 2:
      case 3: {
        const bool pending = (step & 1) != 0;
        ioDirectory.SetPending(inPid, inQueue, pending);
        if (first != records.end())
          std::get<2>(expected[static_cast<size_t>(first - records.begin())]) = pending ? 1 : 0;
        break;
      }
      case 4:
        fuzz::Require(ioDirectory.IsPending(inPid, inQueue) == (first != records.end() && std::get<2>(*first) != 0),
                      "a mailbox is pending as its first record says");
        break;
      default: {
        ioDirectory.RemoveProcess(inPid);
        expected.erase(std::remove_if(expected.begin(), expected.end(),
                                      [&](const Record& inRecord) { return std::get<0>(inRecord) == pid; }),
                       expected.end());
        break;
      }
    }
    const std::string after = ReadArea();
    if (!sound) {
      fuzz::Require(after == area, "a corrupt directory keeps every byte");
      continue;
    }
    std::vector<Record> now;
    fuzz::Require(ReadRecords(after, now), "a step leaves the records laid out");
    fuzz::Require(Sorted(now) == Sorted(expected), "a step changes only its own records");
    fuzz::Require(std::memcmp(after.data(), area.data(), GIPCDirectory::kEndOffset) == 0,
                  "a step keeps the format and the creation clock");
    if (((inSteps >> step) & 7) < 5)
      fuzz::Require(now == expected, "only a removal moves records");
  }
}

// Every operation on a directory whose segment may be anything; each may fail with a numbered error, never
// otherwise.
void Use(GIPCDirectory& ioDirectory, i32 inPid, i32 inQueue) {
  GArray<i32> queues;
  i32 session = 0;
  ioDirectory.HasProcess(inPid);
  ioDirectory.FindQueues(inPid, session, queues);
  ioDirectory.SetPending(inPid, inQueue, true);
  ioDirectory.IsPending(inPid, inQueue);
  ioDirectory.RemoveProcess(inPid);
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
  const i32 pid = static_cast<i32>(input.Word() % 64);
  const i32 queue = static_cast<i32>(input.Byte() % 4);
  const uint8_t steps = input.Byte();
  GConsumeError("a numbered error is this input's sound rejection", [&] {
    if ((mode & 1) == 0) {
      // The records: the user area as the peer left it.
      GIPCDirectory directory(false, kTestVariant);
      const GBuffer area = input.Bytes(kUserSize);
      const std::string zeros(kUserSize, '\0');
      WriteRaw(ObjectName("VorShD"), kHeaderSize, GBuffer(zeros.data(), static_cast<i32>(zeros.size())));
      WriteRaw(ObjectName("VorShD"), kHeaderSize, area);
      CheckSteps(directory, pid, queue, steps);
      return;
    }
    // The segment header: the data and lock objects as the peer left them, then opened. Of the lock object only
    // the version and the count change: a lock word naming a running process is waited for without limit, as the
    // lock's holders expect.
    RemoveObjects();
    {
      GIPCDirectory made(false, kTestVariant);
      WriteRaw(ObjectName("VorShD"), 0, input.Bytes(kHeaderSize + GIPCDirectory::kFirstRecord));
      KeepVersion(ObjectName("VorShD"));
      WriteRaw(ObjectName("VorShL"), 4, input.Bytes(8));
      KeepVersion(ObjectName("VorShL"));
      GConsumeError("a numbered error is this input's sound rejection", [&] {
        GIPCDirectory opened(false, kTestVariant);
        Use(opened, pid, queue);
      });
    }
    RemoveObjects();
  });
  return 0;
}
