// Job submission to every running Printer Processor.
#include "pplink/GPPJobSender.h"

#include "core/GArray.h"
#include "core/GConsumeError.h"
#include "core/GException.h"
#include "core/GProcessInfo.h"
#include "core/GString.h"
#include "pplink/GPPIPCManager.h"
#include "pplink/GPPJob.h"

namespace {

// The probe's answer for a process that runs and lists mailboxes.
constexpr i32 kRunningWithMailboxes = 2;

}  // namespace

bool GPPJobSender::Send() {
  GPPIPCManager* manager = GPPIPCManager::GetInstance();
  if (manager == nullptr)
    return false;
  bool sent = false;
  GConsumeError("a failure ends the submission and is not passed on", [&] {
    GProcessInfo* processes = GProcessInfo::GetInstance();
    GArray<i32> pids;
    processes->FindProcessIDs(GString("PrinterProcessor"), pids, false);
    pids.Remove(processes->GetCurrentProcessID());
    for (i32 i = 0; i < pids.mCount; ++i) {
      if (manager->ProbeProcess(pids[i]) != kRunningWithMailboxes)
        continue;
      if (manager->SendJob(pids[i], GPPJob::kMessageKind, *mJob))
        sent = true;
    }
  });
  return sent;
}
