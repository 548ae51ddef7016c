// A child process that holds a shared block's lock when told.
#include "pplink/testing/LockHolder.h"

#include <poll.h>
#include <unistd.h>

#include <cstdint>

#include "core/GBuffer.h"
#include "core/GException.h"
#include "pplink/GIPMutexBase.h"
#include "pplink/PUNIXIPMutexImp.h"

namespace ipctest {

namespace {

// The prefix the child's mutex is built with, together with the block name.
constexpr u32 kLockPrefix = 3;
// The child ends when no command arrives within this time, and a 'T' with no positive hold time
// keeps the lock at most this long.
constexpr int kChildLifetimeMs = 60000;

// A command to the child: 'T' and the hold time in milliseconds (0: until 'F'), or 'F'.
struct Command {
  char mWhat;
  int32_t mHoldMs;
};

bool Send(int inFd, char inByte) { return write(inFd, &inByte, 1) == 1; }

// Reads one command within inLimitMs (-1: no limit); false when none came.
bool ReadCommand(int inFd, int inLimitMs, Command& outCommand) {
  // When the parent closes its write end, poll still returns 1 (hang-up), but read then gets 0
  // bytes, so this returns false and ends the child's loop.
  pollfd fd{inFd, POLLIN, 0};
  if (poll(&fd, 1, inLimitMs) != 1)
    return false;
  return read(inFd, &outCommand, sizeof outCommand) == static_cast<ssize_t>(sizeof outCommand);
}

}  // namespace

// If either pipe fails, no child is made and mChild stays null.
LockHolder::LockHolder(const std::string& inBlock) {
  if (pipe(mCommands) != 0 || pipe(mAnswers) != 0)
    return;
  mChild = std::make_unique<testsupport::ChildProcess>([&] {
    // The child closes the parent's ends so that the parent's close of mCommands[1] is the last
    // writer gone and the child reads end of file.
    close(mCommands[1]);
    close(mAnswers[0]);
    try {
      // Building the mutex attaches the child; a GException here or later makes the child exit
      // with 1.
      GIPMutexBase<PUNIXIPMutexImp> mutex(kLockPrefix, GBuffer(inBlock.c_str()));
      Send(mAnswers[1], 'a');
      Command command{};
      while (ReadCommand(mCommands[0], kChildLifetimeMs, command)) {
        // Any command other than 'T' while nothing is held is answered 'f', so Free succeeds even
        // when no hold is running.
        if (command.mWhat != 'T') {
          Send(mAnswers[1], 'f');
          continue;
        }
        // 't' is sent only after both the lock and its mark are set, so a true Take means the lock
        // is held.
        mutex.Lock();
        mutex.SetLocked(true);
        Send(mAnswers[1], 't');
        // Held until told to free it, or for the time given.
        ReadCommand(mCommands[0], command.mHoldMs > 0 ? command.mHoldMs : kChildLifetimeMs, command);
        mutex.Unlock();
        mutex.SetLocked(false);
        Send(mAnswers[1], 'f');
      }
      return 0;
    } catch (const GException&) {
      return 1;
    }
  });
}

// Closing the command write end first makes the child's next read fail, so its loop ends and Wait
// can return well before its 20 s limit.
LockHolder::~LockHolder() {
  close(mCommands[1]);
  if (mChild != nullptr)
    mChild->Wait(std::chrono::milliseconds(20000));
  close(mCommands[0]);
  close(mAnswers[0]);
  close(mAnswers[1]);
}

bool LockHolder::WaitAttached() { return Answer('a', std::chrono::milliseconds(20000)); }

bool LockHolder::Take(std::chrono::milliseconds inFor) {
  // The count in milliseconds is narrowed to int32 to fit the command.
  const Command command{'T', static_cast<int32_t>(inFor.count())};
  if (write(mCommands[1], &command, sizeof command) != static_cast<ssize_t>(sizeof command))
    return false;
  return Answer('t', std::chrono::milliseconds(20000));
}

bool LockHolder::Free() {
  const Command command{'F', 0};
  if (write(mCommands[1], &command, sizeof command) != static_cast<ssize_t>(sizeof command))
    return false;
  return Answer('f', std::chrono::milliseconds(20000));
}

bool LockHolder::WaitFreed(std::chrono::milliseconds inLimit) { return Answer('f', inLimit); }

// Exactly one answer byte is read and consumed even when it is not the expected one, so a stale
// 'f' makes a following Take return false.
bool LockHolder::Answer(char inExpected, std::chrono::milliseconds inLimit) {
  pollfd fd{mAnswers[0], POLLIN, 0};
  if (poll(&fd, 1, static_cast<int>(inLimit.count())) != 1)
    return false;
  char byte = 0;
  return read(mAnswers[0], &byte, 1) == 1 && byte == inExpected;
}

}  // namespace ipctest
