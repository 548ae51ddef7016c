// Fuzz target: the stand-in Printer Processor's reading of its mailbox as a careless or hostile sender may leave
// it. A mailbox whose records read takes every message out, in mailbox order, into the log as the log writes each
// one, and is left empty; a damaged one is left byte for byte as it was and logs nothing. Runs in a shared-memory
// namespace of its own where the system allows it (the directory's name is fixed).
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "JobLog.h"
#include "MailboxHost.h"
#include "SharedObjects.h"
#include "StandinOptions.h"
#include "core/GConsumeError.h"
#include "core/GException.h"
#include "pplink/GIPCMessageQueue.h"
#include "pplink/GIPCModule.h"

namespace {

std::string DataName() {
  const GIPCIdentifier name = GIPCMessageQueue::MakeName(static_cast<i32>(getpid()), 0);
  const GBuffer& bytes = name.GetBuffer();
  return "/VorShD" + std::string(reinterpret_cast<const char*>(bytes.mData), bytes.mLength);
}

std::string ReadArea() { return fuzz::ReadObject(DataName(), fuzz::kSegmentHeaderSize, fuzz::kMailboxUserSize); }

void WriteArea(const std::string& inArea) { fuzz::WriteObject(DataName(), fuzz::kSegmentHeaderSize, inArea); }

// The stand-in's log and its mailbox host, made once for the run.
struct Host {
  std::string mLogPath;
  ppstandin::StandinOptions mOptions;
  std::unique_ptr<ppstandin::JobLog> mLog;
  std::unique_ptr<ppstandin::MailboxHost> mHost;
};

Host& GetHost() {
  static Host sHost = [] {
    Host host;
    host.mLogPath = fuzz::ScratchFolder() + "/jobs.log";
    host.mOptions.mLogPath = host.mLogPath;
    host.mLog = std::make_unique<ppstandin::JobLog>(host.mLogPath);
    host.mHost = std::make_unique<ppstandin::MailboxHost>(host.mOptions, *host.mLog);
    return host;
  }();
  return sHost;
}

// Whether the run has a shared-memory namespace of its own: without one, the host's records would go into the
// directory that every sender on the machine reads, so nothing runs.
bool sPrivate = false;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sPrivate = fuzz::MakeSharedMemoryPrivate();
  if (!sPrivate)
    std::fprintf(stderr, "MailboxHost: every input skipped, the system gives no private shared-memory namespace\n");
  fuzz::StartFramework();
  GIPCModule::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  fuzz::StartFramework();
  if (!sPrivate)
    return 0;
  GConsumeError("a numbered error is this input's sound rejection", [&] {
    Host& host = GetHost();
    std::string area(fuzz::kMailboxUserSize, '\0');
    area.replace(0, inSize < area.size() ? inSize : area.size(), reinterpret_cast<const char*>(inData),
                 inSize < area.size() ? inSize : area.size());
    WriteArea(area);
    u32 end = 0;
    std::vector<fuzz::MailboxMessage> messages;
    const bool sound = fuzz::ReadMailboxLayout(area, end, messages);
    const std::string logBefore = fuzz::ReadScratchFile(host.mLogPath);

    host.mHost->Poll(true, std::chrono::steady_clock::now());

    const std::string logged = fuzz::ReadScratchFile(host.mLogPath).substr(logBefore.size());
    if (!sound) {
      fuzz::Require(ReadArea() == area, "a damaged mailbox keeps every byte");
      fuzz::Require(logged.empty(), "a damaged mailbox logs nothing");
      return;
    }
    fuzz::Require(fuzz::WordAt(ReadArea(), 4) == 8, "the read leaves the mailbox empty");
    // The log's own count of records goes on over the run: each record is checked with the number it carries.
    size_t at = 0;
    for (const fuzz::MailboxMessage& message : messages) {
      const size_t line = logged.find('\n', at);
      fuzz::Require(line != std::string::npos, "every message is logged");
      const std::string record = logged.substr(at, line + 1 - at);
      const size_t number = record.find(",\"mailbox\"");
      fuzz::Require(record.compare(0, 11, "{\"message\":") == 0 && number != std::string::npos,
                    "a record has a number");
      const u32 counted = static_cast<u32>(std::stoul(record.substr(11, number - 11)));
      const GBuffer payload(message.mPayload.data(), static_cast<i32>(message.mPayload.size()));
      fuzz::Require(record == ppstandin::JobLog::FormatRecord(counted, 0, message.mSender, message.mKind, payload),
                    "a message is logged as the log writes it, in mailbox order");
      at = line + 1;
    }
    fuzz::Require(at == logged.size(), "nothing else is logged");
  });
  return 0;
}
