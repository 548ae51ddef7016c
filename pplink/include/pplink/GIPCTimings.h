// The bounds and steps of the link's waits on other processes.
#pragma once

#include <chrono>

// How long the link waits for other processes. The product always runs with the values below; a test program may
// put shorter ones in force for its own process (and the children it forks), so that the waits it provokes on
// purpose end quickly. Main thread only.
struct GIPCTimings {
  // A lock word that a running process holds is waited for this long before the try fails with 40172.
  std::chrono::milliseconds mHoldLimit{5000};
  // A segment that its creator has not finished is waited for this long before it counts as left behind.
  std::chrono::milliseconds mReadyTimeout{2000};
  // The manager's sleep after each check that still finds a posted message in its mailbox.
  std::chrono::milliseconds mWaitStep{300};

  // The values in force: the product's, unless a test put others in force.
  static const GIPCTimings& Get();
  // For tests only: puts inTimings in force for this process, until ResetForTesting puts the product's back.
  static void SetForTesting(const GIPCTimings& inTimings);
  static void ResetForTesting();
};
