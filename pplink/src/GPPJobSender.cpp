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

// Sends the job to every other running "PrinterProcessor" that answers the probe; returns the best
// delivery, and kNotDelivered when there is no manager, no such process, or any step throws.
GPPIPCManager::Delivery GPPJobSender::Submit() {
  GPPIPCManager* manager = GPPIPCManager::GetInstance();
  if (manager == nullptr)
    return GPPIPCManager::Delivery::kNotDelivered;
  GPPIPCManager::Delivery delivery = GPPIPCManager::Delivery::kNotDelivered;
  GConsumeError("a failure ends the submission and is not passed on", [&] {
    GProcessInfo* processes = GProcessInfo::GetInstance();
    GArray<i32> pids;
    processes->FindProcessIDs(GString("PrinterProcessor"), pids, false);
    // Drops the own pid, so a submission never posts to itself.
    pids.Remove(processes->GetCurrentProcessID());
    GArray<i32> running;
    for (i32 i = 0; i < pids.mCount; ++i) {
      // Probe 0 (no mailboxes, other session) and 1 (gone or failed probe) are skipped.
      if (manager->ProbeProcess(pids[i]) == kRunningWithMailboxes)
        running.Append(pids[i]);
    }
    // With none running, nothing is sent.
    if (running.mCount > 0)
      delivery = manager->SendJobToProcesses(running, GPPJob::kMessageKind, *mJob);
  });
  return delivery;
}
