// PMacXProcessInfo: the process information of macOS, from the kernel's process table.
#pragma once

#include "core/GProcessInfo.h"

// Every query reads the table afresh; a table that cannot be read gives the empty result. Holds no data.
class PMacXProcessInfo : public GProcessInfo {
public:
  PMacXProcessInfo() = default;
  ~PMacXProcessInfo() override;

  void FindProcessIDs(const GString& inName, GArray<i32>& outPids, bool inOwnUserOnly) override;
  // The executable's path is read in the system encoding.
  void GetProcessNames(GArray<GString>& outNames, bool inOwnUserOnly) override;
  i32 GetCurrentProcessID() override;
  // Looks the one pid up, without reading the whole table.
  bool IsProcessRunning(i32 inPid) override;
  // The process's start time as the kernel keeps it, with the boot it belongs to.
  bool GetProcessRunID(i32 inPid, GString& outID) override;
  GArray<i32> GetChildProcessIDs(i32 inParentPid) override;
};
