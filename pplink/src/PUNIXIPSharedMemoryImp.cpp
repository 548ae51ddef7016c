// The data segment: opening, creating, sweeping dead processes and detaching.
#include "pplink/PUNIXIPSharedMemoryImp.h"

#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "PUNIXSharedObject.h"
#include "core/GException.h"
#include "core/GIPCErrorCodes.h"
#include "pplink/GIPCIdentifier.h"

namespace {

// Header layout: four u32 words open the segment (total size, version, list length in bytes, then
// the list of attached process ids), and user data starts at kHeaderSize.
constexpr u32 kTotalSizeOffset = 0;
constexpr u32 kVersionOffset = 4;
constexpr u32 kListLengthOffset = 8;
constexpr u32 kListOffset = 12;
constexpr i32 kMaxNameLength = 29;
// Caps the total size so that GetUserSize's cast of mTotalSize - kHeaderSize to i32 never turns
// negative.
constexpr u32 kMaxTotalSize = 0x7FFFFFFF;

u32* HeaderField(u8* inHeader, u32 inOffset) { return reinterpret_cast<u32*>(inHeader + inOffset); }

// The length counts the bytes of whole u32 pids, so it must be a multiple of 4 and no more than
// the list's room; 10 fails, 12 means three pids.
bool IsListLengthValid(u32 inLength) { return inLength <= PUNIXIPSharedMemoryImp::kMaxListBytes && inLength % 4 == 0; }

enum class HeaderState { kReady, kUnfinished, kUnmappable };

// Maps the header of the object open on inDescriptor once the object is whole: at least as long as the header,
// with a version written. The size is looked at before the header is touched, so that an object not yet sized
// is never read. kUnfinished when it stays unfinished for the ready time-out.
HeaderState MapHeaderWhenReady(int inDescriptor, u8*& outHeader) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + PUNIXSharedObject::GetReadyTimeout();
  outHeader = nullptr;
  // A header mapping made on an early pass is kept across passes; later passes only read the
  // version again until it is non-zero.
  for (;;) {
    if (PUNIXSharedObject::GetObjectSize(inDescriptor) >= PUNIXIPSharedMemoryImp::kHeaderSize) {
      if (outHeader == nullptr) {
        void* address =
            mmap(nullptr, PUNIXIPSharedMemoryImp::kHeaderSize, PROT_READ | PROT_WRITE, MAP_SHARED, inDescriptor, 0);
        if (address == MAP_FAILED)
          return HeaderState::kUnmappable;
        outHeader = static_cast<u8*>(address);
      }
      // Acquire pairs with InitializeNew's release store of the version, so the total size and
      // list written before it are visible once it reads non-zero.
      if (__atomic_load_n(HeaderField(outHeader, kVersionOffset), __ATOMIC_ACQUIRE) != 0)
        return HeaderState::kReady;
    }
    // On time-out any header mapping is undone, so a caller only has to unmap after kReady.
    if (Clock::now() >= deadline) {
      if (outHeader != nullptr)
        munmap(outHeader, PUNIXIPSharedMemoryImp::kHeaderSize);
      outHeader = nullptr;
      return HeaderState::kUnfinished;
    }
    PUNIXSharedObject::SleepStep();
  }
}

}  // namespace

PUNIXIPSharedMemoryImp::PUNIXIPSharedMemoryImp(const GBuffer& inSessionName, const GIPCIdentifier& inIdentifier,
                                               i32 inOwnerPid)
    : mSessionName(inSessionName),
      mDescriptor(-1),
      mTotalSize(0),
      mSegment(nullptr),
      mAttached(false),
      mOwnerPid(inOwnerPid) {
  // Opens an existing segment only; AttachExisting(0) accepts whatever size its creator gave.
  Prepare(inIdentifier);
  mDescriptor = PUNIXSharedObject::OpenOwn(mName.GetCString());
  if (mDescriptor < 0)
    Fail(GIPCError::kOpenFailed);
  AttachExisting(0);
}

PUNIXIPSharedMemoryImp::PUNIXIPSharedMemoryImp(const GBuffer& inSessionName, const GIPCIdentifier& inIdentifier,
                                               u32 inUserSize, bool& outCreated, i32 inOwnerPid)
    : mSessionName(inSessionName),
      mDescriptor(-1),
      mTotalSize(0),
      mSegment(nullptr),
      mAttached(false),
      mOwnerPid(inOwnerPid) {
  outCreated = false;
  // Keeps inUserSize + kHeaderSize at or below kMaxTotalSize, so the sum cannot wrap around u32.
  if (inUserSize > kMaxTotalSize - kHeaderSize)
    throw GSimpleException(GIPCError::kResizeFailed);
  const u32 totalSize = inUserSize + kHeaderSize;
  Prepare(inIdentifier);
  const char* name = mName.GetCString();
  mDescriptor = PUNIXSharedObject::OpenOwn(name);
  // A segment that already exists is joined, and its recorded total size must equal totalSize,
  // else kOtherSize.
  if (mDescriptor >= 0) {
    AttachExisting(totalSize);
    return;
  }
  // O_EXCL creation: when another process creates the name between the failed open and this call,
  // CreateOwn returns -1 and this throws kCreateFailed.
  mDescriptor = PUNIXSharedObject::CreateOwn(name);
  if (mDescriptor < 0)
    Fail(GIPCError::kCreateFailed);
  InitializeNew(totalSize);
  outCreated = true;
}

PUNIXIPSharedMemoryImp::~PUNIXIPSharedMemoryImp() { Detach(); }

void PUNIXIPSharedMemoryImp::Detach() {
  // The list is touched only while attached, while the object still holds the mapped size (a
  // shorter one would fault when touched) and while the version is known.
  if (mSegment != nullptr && mAttached && IsWhole() && *Field(kVersionOffset) == kVersion) {
    u32* length = Field(kListLengthOffset);
    const u32 listLength = *length;
    if (IsListLengthValid(listLength)) {
      u32* list = Field(kListOffset);
      const u32 count = listLength / 4;
      const u32 own = static_cast<u32>(PUNIXSharedObject::GetOwnProcessID());
      for (u32 i = 0; i < count; ++i) {
        if (list[i] != own)
          continue;
        // Swap-remove: with list [10,20,30] and own pid 10 the list becomes [30,20] and the length
        // drops from 12 to 8; the last one out removes the name if it still names this object.
        list[i] = list[count - 1];
        *length = listLength - 4;
        if (*length == 0)
          PUNIXSharedObject::UnlinkIfSame(mName.GetCString(), mDescriptor);
        break;
      }
    }
  }
  mAttached = false;
  Unmap();
  if (mDescriptor >= 0) {
    close(mDescriptor);
    mDescriptor = -1;
  }
}

// Clearing mAttached first makes Detach skip the list, so this pid stays listed; the segment is
// only unmapped and its descriptor closed.
void PUNIXIPSharedMemoryImp::Close() {
  mAttached = false;
  Detach();
}

i32 PUNIXIPSharedMemoryImp::GetUserSize() const { return static_cast<i32>(mTotalSize - kHeaderSize); }

bool PUNIXIPSharedMemoryImp::IsWhole() const {
  return mDescriptor >= 0 && PUNIXSharedObject::HoldsAtLeast(mDescriptor, mTotalSize);
}

void PUNIXIPSharedMemoryImp::ReadAt(i32 inOffset, void* outData, i32 inSize) const {
  // inOffset counts from the start of the user area, past the header.
  std::memcpy(outData, mSegment + kHeaderSize + inOffset, static_cast<size_t>(inSize));
}

void PUNIXIPSharedMemoryImp::WriteAt(i32 inOffset, const void* inData, i32 inSize) {
  std::memcpy(mSegment + kHeaderSize + inOffset, inData, static_cast<size_t>(inSize));
}

bool PUNIXIPSharedMemoryImp::Exists(const GBuffer& inSessionName, const GIPCIdentifier& inIdentifier) {
  try {
    // A successful attach appends this pid and the destructor takes it out again; any GException,
    // such as a full list or another user's object, gives false.
    PUNIXIPSharedMemoryImp segment(inSessionName, inIdentifier);
    return true;
  } catch (const GException&) {
    return false;
  }
}

bool PUNIXIPSharedMemoryImp::SweepDeadProcesses(const GBuffer& inName, i32 inOwnerPid) {
  const char* name = inName.GetCString();
  const int descriptor = PUNIXSharedObject::OpenOwn(name);
  // A missing object leaves nothing to sweep.
  if (descriptor < 0)
    return true;
  u8* header = nullptr;
  const HeaderState state = MapHeaderWhenReady(descriptor, header);
  // An unfinished segment whose owner is another running process is left alone and the caller
  // fails; otherwise it is taken as left behind and its name removed, while an unmappable one is
  // only closed.
  if (state == HeaderState::kUnfinished && PUNIXSharedObject::IsOtherRunningOwner(inOwnerPid)) {
    close(descriptor);
    return false;
  }
  if (state == HeaderState::kUnfinished)
    PUNIXSharedObject::UnlinkIfSame(name, descriptor);
  if (state != HeaderState::kReady) {
    close(descriptor);
    return true;
  }
  u32* length = HeaderField(header, kListLengthOffset);
  if (*HeaderField(header, kVersionOffset) == kVersion && IsListLengthValid(*length)) {
    u32* list = HeaderField(header, kListOffset);
    u32 count = *length / 4;
    for (u32 i = 0; i < count;) {
      if (PUNIXSharedObject::IsProcessRunning(static_cast<i32>(list[i]))) {
        ++i;
        continue;
      }
      // The dead pid is replaced by the last one and i is not advanced, so the moved pid is
      // checked too: [10,20,30] with 10 dead becomes [30,20], count 2.
      list[i] = list[--count];
    }
    *length = count * 4;
    if (count == 0)
      PUNIXSharedObject::UnlinkIfSame(name, descriptor);
  }
  munmap(header, kHeaderSize);
  close(descriptor);
  return true;
}

void PUNIXIPSharedMemoryImp::Prepare(const GIPCIdentifier& inIdentifier) {
  // The name is "/" plus the identifier, at most 29 characters including the slash.
  mName = "/";
  mName += inIdentifier.GetBuffer();
  if (inIdentifier.IsEmpty() || mName.mLength > kMaxNameLength)
    throw GSimpleException(GIPCError::kInvalidIdentifier);
  // Sweeping first drops dead processes' pids and may remove a stale name before this process
  // opens or creates it.
  if (!SweepDeadProcesses(mName, mOwnerPid))
    throw GSimpleException(GIPCError::kMapFailed);
}

void PUNIXIPSharedMemoryImp::AttachExisting(u32 inExpectedSize) {
  u8* header = nullptr;
  if (MapHeaderWhenReady(mDescriptor, header) != HeaderState::kReady)
    Fail(GIPCError::kMapFailed);
  // The total size is read through the header-only mapping, then checked against the object's real
  // size so that the full mapping never reaches past the object.
  const u32 totalSize = *HeaderField(header, kTotalSizeOffset);
  munmap(header, kHeaderSize);
  if (inExpectedSize != 0 && totalSize != inExpectedSize)
    Fail(GIPCError::kOtherSize);
  const i64 objectSize = PUNIXSharedObject::GetObjectSize(mDescriptor);
  if (totalSize < kHeaderSize || totalSize > kMaxTotalSize || static_cast<i64>(totalSize) > objectSize)
    Fail(GIPCError::kMapFailed);
  Map(totalSize);
  if (*Field(kVersionOffset) != kVersion)
    Fail(GIPCError::kUnknownVersion);
  const u32 listLength = *Field(kListLengthOffset);
  if (!IsListLengthValid(listLength))
    Fail(GIPCError::kMapFailed);
  // A full list leaves no room for this process's pid.
  if (listLength == kMaxListBytes)
    Fail(GIPCError::kTooManyInstances);
  AppendOwnProcess();
}

void PUNIXIPSharedMemoryImp::InitializeNew(u32 inTotalSize) {
  // On failure the new name is removed so that no unfinished object stays behind; Fail then closes
  // the descriptor.
  if (ftruncate(mDescriptor, inTotalSize) != 0) {
    shm_unlink(mName.GetCString());
    Fail(GIPCError::kResizeFailed);
  }
  void* address = mmap(nullptr, inTotalSize, PROT_READ | PROT_WRITE, MAP_SHARED, mDescriptor, 0);
  if (address == MAP_FAILED) {
    shm_unlink(mName.GetCString());
    Fail(GIPCError::kMapFailed);
  }
  mSegment = static_cast<u8*>(address);
  mTotalSize = inTotalSize;
  *Field(kTotalSizeOffset) = inTotalSize;
  *Field(kListLengthOffset) = 0;
  // The own pid is listed before the version is published, so openers never see a finished segment
  // without its creator.
  AppendOwnProcess();
  // The version makes the segment whole for openers, so it goes last.
  __atomic_store_n(Field(kVersionOffset), kVersion, __ATOMIC_RELEASE);
}

void PUNIXIPSharedMemoryImp::Map(u32 inSize) {
  void* address = mmap(nullptr, inSize, PROT_READ | PROT_WRITE, MAP_SHARED, mDescriptor, 0);
  if (address == MAP_FAILED)
    Fail(GIPCError::kMapFailed);
  mSegment = static_cast<u8*>(address);
  mTotalSize = inSize;
}

void PUNIXIPSharedMemoryImp::Unmap() {
  if (mSegment == nullptr)
    return;
  munmap(mSegment, mTotalSize);
  mSegment = nullptr;
}

void PUNIXIPSharedMemoryImp::AppendOwnProcess() {
  u32* length = Field(kListLengthOffset);
  *Field(kListOffset + *length) = static_cast<u32>(PUNIXSharedObject::GetOwnProcessID());
  *length += 4;
  mAttached = true;
}

void PUNIXIPSharedMemoryImp::Fail(u32 inCode) {
  // Detaches before throwing because a throwing constructor runs no destructor; this releases the
  // mapping and descriptor.
  Detach();
  throw GSimpleException(inCode);
}
