// GSystemInfo: a description of the machine and the system for reports.
#pragma once

#include "core/GTypes.h"

class GPathName;
class GString;

// The platform start installs the implementation and its stop removes it. Keeps no state between calls.
class GSystemInfo {
public:
  GSystemInfo() = default;
  GSystemInfo(const GSystemInfo&) = delete;
  GSystemInfo& operator=(const GSystemInfo&) = delete;
  virtual ~GSystemInfo();

  // Appends the hardware lines (kernel version, physical and logical processors, processor type, memory), each
  // label, TAB, value and LF, then one more LF; when a query fails, " Unable to get processor info...\n" after
  // the lines already written.
  virtual void AppendHardwareReport(GString& ioReport) = 0;
  // Appends "SystemVersion: ", TAB, the version as major.minor.patch and LF.
  virtual void AppendSystemVersion(GString& ioReport) = 0;
  // inFolder with inName appended when that is an existing file, else the empty path.
  virtual void GetExistingPath(GPathName& outPath, const GPathName& inFolder, const GString& inName) = 0;
  // The bundle's "CFBundleShortVersionString"; empty when it has none.
  virtual GString GetBundleVersion(const GPathName& inBundle) = 0;
  // The physical memory in megabytes.
  virtual u32 GetMemorySizeMB() = 0;
  // The number of physical processor cores.
  virtual u32 GetPhysicalCPUCount() = 0;

  // The installed object; null before the platform start and after its stop.
  static GSystemInfo* GetInstance();
  // Deletes the installed object (unless it is inInfo) and installs inInfo (null uninstalls).
  static void SetInstance(GSystemInfo* inInfo);
};
