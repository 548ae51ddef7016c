// PrinterProcessor: the stand-in Printer Processor. It builds the packages of its Sendricors, writes the Sendricor
// registry, lists its mailboxes in the mailbox directory, takes the messages that senders post there out of them
// and logs each one, until SIGTERM or SIGINT ends it. Usage: see StandinOptions.h.
#include <csignal>
#include <cstdio>
#include <ctime>
#include <memory>

#include <unistd.h>

#include "FrameworkStart.h"
#include "JobLog.h"
#include "LeftObjects.h"
#include "MailboxHost.h"
#include "PackageWriter.h"
#include "RegistryWriter.h"
#include "StandinOptions.h"
#include "core/GException.h"
#include "core/GString.h"
#include "core/GUTF8Text.h"

namespace {

using namespace ppstandin;

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitLeft = 3;
// Well below the 100 ms by which a receiver must look at its mailboxes.
constexpr long kPollNanoseconds = 20L * 1000 * 1000;

volatile std::sig_atomic_t sStop = 0;
volatile std::sig_atomic_t sReadSignal = 0;

void OnStop(int) { sStop = 1; }
void OnRead(int) { sReadSignal = 1; }

void Handle(int inSignal, void (*inHandler)(int)) {
  struct sigaction action = {};
  action.sa_handler = inHandler;
  sigemptyset(&action.sa_mask);
  sigaction(inSignal, &action, nullptr);
}

void Report(const GException& inError) {
  std::fprintf(stderr, "PrinterProcessor: error %u: %s\n", inError.GetCode(),
               GUTF8Text::ToUtf8(inError.GetFullMessage().ToString()).c_str());
}

int RemoveLeft(const std::vector<i32>& inPids) {
  const LeftObjects objects = RemoveLeftObjects(inPids);
  for (const std::string& name : objects.mRemoved)
    std::printf("removed %s\n", name.c_str());
  for (const std::string& name : objects.mLeft)
    std::printf("left %s\n", name.c_str());
  return objects.mLeft.empty() ? 0 : kExitLeft;
}

int Run(StandinOptions& ioOptions) {
  if (!ioOptions.mRemoveLeftBy.empty())
    return RemoveLeft(ioOptions.mRemoveLeftBy);
  if (!ioOptions.mPackageDefaults.empty())
    PackageWriter(ioOptions.mPackageDefaults).Build(ioOptions.mEntries);
  if (!ioOptions.mEntries.empty())
    RegistryWriter::Write(ioOptions.mEntries);
  if (ioOptions.mRegistryOnly)
    return 0;
  const pid_t parent = getppid();
  JobLog log(ioOptions.mLogPath);
  MailboxHost host(ioOptions, log);
  std::printf("ready %d\n", static_cast<int>(getpid()));
  std::fflush(stdout);
  // Ends as a crashing process would: records, mailboxes and locks stay behind.
  if (ioOptions.mExitAfterListing)
    _exit(0);
  while (sStop == 0 && !(ioOptions.mEndWithParent && getppid() != parent)) {
    const bool mayRead = ioOptions.mReadMode != ReadMode::kOnSignal || sReadSignal != 0;
    host.Poll(mayRead, MailboxHost::Clock::now());
    timespec pause{0, kPollNanoseconds};
    nanosleep(&pause, nullptr);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Handle(SIGTERM, OnStop);
  Handle(SIGINT, OnStop);
  Handle(SIGUSR1, OnRead);
  Handle(SIGPIPE, SIG_IGN);
  FrameworkStart framework;
  StandinOptions options;
  try {
    options = ParseOptions(argc, argv);
  } catch (const GException& e) {
    Report(e);
    return kExitUsage;
  }
  try {
    return Run(options);
  } catch (const GException& e) {
    Report(e);
    return kExitFailure;
  }
}
