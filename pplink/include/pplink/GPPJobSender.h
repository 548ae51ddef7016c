// GPPJobSender: submits a job to every running Printer Processor.
#pragma once

class GPPJob;

// Holds the job to send (not owned). Main thread only; each Printer Processor is handled in turn, and a
// receiver that does not read blocks the send for the manager's whole wait per mailbox.
class GPPJobSender {
public:
  explicit GPPJobSender(const GPPJob* inJob) : mJob(inJob) {}

  // Sends the job (message kind 145) through the IPC manager to every process named "PrinterProcessor", of
  // any user, other than this one, that the mailbox directory lists and that runs. True when at least one
  // took the job out of its mailbox within the manager's wait. False when none runs or lists a mailbox, when
  // none took the job in time (it left it unread, its mailbox stayed full, or it died), when there is no
  // manager (the link could not start), or when a failure came before any send completed; a failure ends the
  // submission and is not passed on.
  bool Send();

private:
  const GPPJob* mJob;
};
