// GProcessInfo: the processes of the system, as one process-wide service object.
#pragma once

#include "core/GArray.h"
#include "core/GTypes.h"

class GString;

// The platform start installs the implementation and its stop removes it. Kernel queries that fail give empty
// results, never an exception. Keeps no state between calls.
class GProcessInfo {
public:
  GProcessInfo() = default;
  GProcessInfo(const GProcessInfo&) = delete;
  GProcessInfo& operator=(const GProcessInfo&) = delete;
  virtual ~GProcessInfo();

  // Empties outPids, then adds the pid of every process whose short command name equals inName in ASCII over
  // at most 16 characters (a longer inName matches on its first 16); of every user, or of the caller's real user
  // only.
  virtual void FindProcessIDs(const GString& inName, GArray<i32>& outPids, bool inOwnUserOnly) = 0;
  // Empties outNames, then adds one name per process: the last element of its executable's path, else its
  // short command name.
  virtual void GetProcessNames(GArray<GString>& outNames, bool inOwnUserOnly) = 0;
  // The calling process's pid.
  virtual i32 GetCurrentProcessID() = 0;
  // Whether a process of any user has the pid inPid; false for pids below 1.
  virtual bool IsProcessRunning(i32 inPid) = 0;
  // A text that names one run of the process inPid: the same for the process's whole life, and different for any
  // later process with the same pid (also after a restart of the system), so that a pid written down by a process
  // that has ended is not taken for a new process that got the pid. False, with outID empty, when no process has
  // the pid.
  virtual bool GetProcessRunID(i32 inPid, GString& outID) = 0;
  // The pids of the caller's own user's processes whose parent is inParentPid.
  virtual GArray<i32> GetChildProcessIDs(i32 inParentPid) = 0;

  // The installed object; null before the platform start and after its stop.
  static GProcessInfo* GetInstance();
  // Deletes the installed object (unless it is inInfo) and installs inInfo (null uninstalls).
  static void SetInstance(GProcessInfo* inInfo);
};
