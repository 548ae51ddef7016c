// A receiving child process with a mailbox listed in "GIPC_PP".
#include "pplink/testing/MailboxReceiver.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "core/GException.h"
#include "core/GPlatform.h"
#include "core/GSessionInfo.h"
#include "pplink/GIPCDirectory.h"
#include "pplink/GIPCMessageQueue.h"
#include "pplink/testing/ReceiverSide.h"
#include "pplink/testing/SharedObjects.h"
#include "testing/WaitUntil.h"

namespace ipctest {

namespace {

// Only the last message's payload is kept, cut to this many bytes.
constexpr size_t kMaxKeptPayload = 40000;
// The child's loop ends after this time even if Stop is never called.
constexpr auto kChildLifetime = std::chrono::seconds(60);
// How long the reaper waits for a child that has outlived its own limit before it kills it.
constexpr auto kReapLimit = std::chrono::seconds(120);

}  // namespace

// Lives in an anonymous shared mapping made before the child starts, so parent, child and reaper
// thread all see the same words; hence the atomics.
struct MailboxReceiver::Shared {
  std::atomic<u32> mReady;
  std::atomic<u32> mGo;
  std::atomic<u32> mStop;
  std::atomic<u32> mEnded;
  std::atomic<int> mExitCode;
  std::atomic<u32> mSawPending;
  std::atomic<u32> mMessageCount;
  std::atomic<u32> mLastKind;
  std::atomic<u32> mLastLength;
  u8 mLastPayload[kMaxKeptPayload];
};

// If mmap fails, mShared stays null and mPid -1, no child is started and WaitReady returns false.
MailboxReceiver::MailboxReceiver(const ReceiverOptions& inOptions) : mShared(nullptr), mPid(-1) {
  void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED)
    return;
  // Value-initialised, so every flag and count starts at 0.
  mShared = new (memory) Shared();
  // Stays -1 until the reaper stores the child's real exit code.
  mShared->mExitCode = -1;
  mChild = std::make_unique<testsupport::ChildProcess>([&] { return RunChild(inOptions); });
  mPid = mChild->GetPid();
  // A negative pid means no child, so no reaper is started and the destructor skips the join.
  if (mPid < 0)
    return;
  testsupport::ChildProcess* child = mChild.get();
  Shared* shared = mShared;
  // The exit code is stored before mEnded is set, so GetExitCode, which looks at mEnded first,
  // never returns a code that is not yet there. The 120 s limit lies beyond the child's own 60 s.
  mReaper = std::thread([child, shared] {
    shared->mExitCode = child->Wait(kReapLimit);
    shared->mEnded = 1;
  });
}

MailboxReceiver::~MailboxReceiver() {
  // If the child does not end within WaitUntil's limit it is killed; then the mailbox objects of
  // queue 0 that the child may have left behind are removed.
  if (mPid > 0) {
    if (!Stop())
      kill(mPid, SIGKILL);
    mReaper.join();
    RemoveMailboxObjects(mPid, 0);
  }
  if (mShared != nullptr)
    munmap(mShared, sizeof(Shared));
}

// Exit codes: 3 when the command name could not be taken, 4 when the directory, queue or prefill
// failed, 5 when listing failed, 0 on a normal end.
int MailboxReceiver::RunChild(const ReceiverOptions& inOptions) {
  const i32 pid = static_cast<i32>(getpid());
  if (inOptions.mNamedPrinterProcessor && !TakeCommandName("PrinterProcessor"))
    return 3;
  std::unique_ptr<GIPCDirectory> directory;
  std::unique_ptr<GIPCMessageQueue> queue;
  try {
    directory.reset(new GIPCDirectory(false, 0));
    bool created = false;
    queue.reset(new GIPCMessageQueue(GSessionInfo::GetInstance()->GetSessionID(), pid, 0, created));
    // One filler message of mPrefillBytes 'f' characters; fillers are skipped when reading and
    // never counted.
    if (inOptions.mPrefillBytes > 0 &&
        !queue->Post(kFillKind, GBuffer(std::string(inOptions.mPrefillBytes, 'f').c_str())))
      return 4;
  } catch (const GException&) {
    return 4;
  }
  try {
    if (inOptions.mListMailbox)
      ListMailbox(pid, 0);
  } catch (const GException&) {
    return 5;
  }
  // Set only once the queue exists and, if asked, the mailbox is listed, so WaitReady returning
  // true means senders can find it.
  mShared->mReady = 1;
  const auto deadline = std::chrono::steady_clock::now() + kChildLifetime;
  while (mShared->mStop == 0 && std::chrono::steady_clock::now() < deadline) {
    if (directory->IsPending(pid, 0)) {
      mShared->mSawPending = 1;
      // _exit skips RemoveProcess and every destructor, so the directory record and the mailbox
      // objects stay behind as a dead receiver's would.
      if (inOptions.mReading == Reading::kDieWhenPending)
        _exit(0);
    }
    // kAtOnce reads at every round, kAfterGo only once Go has been called, and any other mode
    // never reads.
    const bool reads =
        inOptions.mReading == Reading::kAtOnce || (inOptions.mReading == Reading::kAfterGo && mShared->mGo != 0);
    if (reads) {
      GIPCMessageArray messages;
      queue->ReadAll(messages);
      for (i32 i = 0; i < messages.mCount; ++i) {
        const GIPCMessage& message = *messages[i];
        if (message.GetKind() == kFillKind)
          continue;
        const GBuffer& payload = message.GetPayload();
        // A 50000-byte payload keeps its first 40000 bytes and a length of 40000.
        const size_t length = std::min(static_cast<size_t>(payload.mLength), kMaxKeptPayload);
        std::memcpy(mShared->mLastPayload, payload.mData, length);
        mShared->mLastLength = static_cast<u32>(length);
        mShared->mLastKind = message.GetKind();
        mShared->mMessageCount += 1;
      }
    }
    GPlatform::Sleep(1);
  }
  // Reached only on Stop or timeout; removes every record of this pid before the queue is
  // destroyed.
  directory->RemoveProcess(pid);
  return 0;
}

// Also stops waiting when the child has ended without becoming ready, e.g. with exit code 3, and
// then returns false.
bool MailboxReceiver::WaitReady() {
  return mShared != nullptr && mPid > 0 &&
         testsupport::WaitUntil([this] { return mShared->mReady != 0 || mShared->mEnded != 0; }) &&
         mShared->mReady != 0;
}

void MailboxReceiver::Go() { mShared->mGo = 1; }

bool MailboxReceiver::Stop() {
  mShared->mStop = 1;
  return testsupport::WaitUntil([this] { return HasEnded(); });
}

bool MailboxReceiver::HasEnded() const { return mShared->mEnded != 0; }

int MailboxReceiver::GetExitCode() const { return mShared->mEnded != 0 ? mShared->mExitCode.load() : -1; }

u32 MailboxReceiver::GetMessageCount() const { return mShared->mMessageCount; }

u32 MailboxReceiver::GetLastKind() const { return mShared->mLastKind; }

std::string MailboxReceiver::GetLastPayload() const {
  return std::string(reinterpret_cast<const char*>(mShared->mLastPayload), mShared->mLastLength);
}

bool MailboxReceiver::SawPending() const { return mShared->mSawPending != 0; }

}  // namespace ipctest
