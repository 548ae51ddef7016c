// The names of the mailboxes through which the link posts messages to a process.
#pragma once

#include "pplink/GIPCIdentifier.h"

// A mailbox of one process; here only the rule by which its block is named.
class GIPCMessageQueue {
public:
  // The block name of mailbox inQueue of process inPid: "P" + pid + "MQ" + queue, the numbers in decimal
  // (4242 and 0 give "P4242MQ0"). A negative number gives a '-', which fails with 40162.
  static GIPCIdentifier MakeName(i32 inPid, i32 inQueue);
};
