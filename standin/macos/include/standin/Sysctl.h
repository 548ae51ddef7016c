// The kernel's named facts (what `sysctlbyname` answers on macOS), read from Linux's /proc and sysconf.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace standin {

// The numbers: "kern.maxfilesperproc" (the most open files a process may have: the hard open-file limit, or
// /proc/sys/fs/nr_open when that is unlimited), "hw.physicalcpu" (distinct cores of /proc/cpuinfo, else the
// logical count), "hw.logicalcpu" (online processors), "hw.memsize" (bytes of physical memory).
// False for any other name or when the fact cannot be read.
bool SysctlNumber(const char* inName, uint64_t& outValue);

// The texts: "kern.version" (/proc/version), "machdep.cpu.brand_string" (the first "model name" of
// /proc/cpuinfo). False for any other name or when the fact cannot be read.
bool SysctlText(const char* inName, std::string& outValue);

// Test setting: inName answers inValue (a number as decimal text) from now on, or fails when inValue is
// empty (std::nullopt). ClearSysctlForTesting restores every name.
void SetSysctlForTesting(const std::string& inName, std::optional<std::string> inValue);
void ClearSysctlForTesting();

}  // namespace standin
