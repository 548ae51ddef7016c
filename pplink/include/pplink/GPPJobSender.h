// GPPJobSender: submits a job to every running Printer Processor.
#pragma once

#include "pplink/GPPIPCManager.h"

class GPPJob;

// Holds the job to send (not owned). Main thread only. The Printer Processors are probed in turn and then served
// side by side by the manager, so the submission waits about one wait of the manager however many run.
class GPPJobSender {
public:
  explicit GPPJobSender(const GPPJob* inJob) : mJob(inJob) {}

  // Sends the job (message kind 145) through the IPC manager to every process named "PrinterProcessor", of
  // any user, other than this one, that the mailbox directory lists and that runs. kDelivered when at least one
  // took the job out of its mailbox within the manager's wait; kMayArrive when none did but the job could not be
  // taken back out of a mailbox (its lock was not released), so a Printer Processor may still get it; otherwise
  // kNotDelivered: none runs or lists a mailbox, none took the job in time (it left it unread, its mailbox stayed
  // full or failed, or it died), there is no manager (the link could not start), or listing the processes
  // failed. A failure ends the submission and is not passed on.
  GPPIPCManager::Delivery Submit();
  // Submit: true when the job was delivered.
  bool Send() { return Submit() == GPPIPCManager::Delivery::kDelivered; }

private:
  const GPPJob* mJob;
};
