// PMacXSystemInfo: the machine and system description of macOS, from the kernel's named facts.
#pragma once

#include "core/GSystemInfo.h"

// Holds no data.
class PMacXSystemInfo : public GSystemInfo {
public:
  PMacXSystemInfo() = default;
  ~PMacXSystemInfo() override;

  void AppendHardwareReport(GString& ioReport) override;
  void AppendSystemVersion(GString& ioReport) override;
  void GetExistingPath(GPathName& outPath, const GPathName& inFolder, const GString& inName) override;
  // Read from the bundle's "Contents/Info.plist".
  GString GetBundleVersion(const GPathName& inBundle) override;
  // 0 when the memory size cannot be read.
  u32 GetMemorySizeMB() override;
  // 0 when the count cannot be read.
  u32 GetPhysicalCPUCount() override;
};
