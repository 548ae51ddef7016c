// Kernel facts from /proc, sysconf and the resource limits, with test settings.
#include "standin/Sysctl.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "standin/FileText.h"

namespace standin {
namespace {

std::mutex sMutex;
// Test settings by name. A value answers in place of the system, and an empty optional makes the
// lookup fail.
std::map<std::string, std::optional<std::string>>& Overrides() {
  static std::map<std::string, std::optional<std::string>> sOverrides;
  return sOverrides;
}

// The setting for inName, when one is made.
bool FindOverride(const std::string& inName, std::optional<std::string>& outValue) {
  std::lock_guard<std::mutex> lock(sMutex);
  auto found = Overrides().find(inName);
  if (found == Overrides().end())
    return false;
  // Copied out under the lock, so the caller parses it without holding sMutex.
  outValue = found->second;
  return true;
}

std::string Trimmed(const std::string& inText) {
  size_t begin = inText.find_first_not_of(" \t\n");
  if (begin == std::string::npos)
    return std::string();
  // Strips spaces, tabs and line ends at both ends; text that is all blank gives the empty text.
  return inText.substr(begin, inText.find_last_not_of(" \t\n") - begin + 1);
}

// The value after "key<spaces>: " on a /proc/cpuinfo line, when the line has that key.
bool CpuinfoValue(const std::string& inLine, const char* inKey, std::string& outValue) {
  size_t colon = inLine.find(':');
  // Keys are padded before the colon, so the key is trimmed before comparing: "model name\t: X"
  // matches "model name" and gives "X".
  if (colon == std::string::npos || Trimmed(inLine.substr(0, colon)) != inKey)
    return false;
  outValue = Trimmed(inLine.substr(colon + 1));
  return true;
}

bool MaxFilesPerProcess(uint64_t& outValue) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
    return false;
  // Uses the hard limit when it is finite; otherwise it reads the kernel's nr_open ceiling, and a
  // value of 0 counts as failure.
  if (limit.rlim_max != RLIM_INFINITY) {
    outValue = limit.rlim_max;
    return true;
  }
  std::string text;
  if (!ReadFileText("/proc/sys/fs/nr_open", text))
    return false;
  outValue = std::strtoull(text.c_str(), nullptr, 10);
  return outValue > 0;
}

bool PhysicalCores(uint64_t& outValue) {
  std::ifstream in("/proc/cpuinfo");
  // Counts distinct (physical id, core id) pairs, each core id paired with the last physical id
  // seen: two packages with core ids 0 and 1 give 4.
  std::set<std::pair<std::string, std::string>> cores;
  std::string line, value, package;
  while (std::getline(in, line)) {
    if (CpuinfoValue(line, "physical id", value))
      package = value;
    else if (CpuinfoValue(line, "core id", value))
      cores.emplace(package, value);
  }
  if (!cores.empty()) {
    outValue = cores.size();
    return true;
  }
  // When no core ids are listed, the count falls back to the online logical processors.
  long online = sysconf(_SC_NPROCESSORS_ONLN);
  outValue = online > 0 ? static_cast<uint64_t>(online) : 0;
  return online > 0;
}

bool MemorySize(uint64_t& outValue) {
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0)
    return false;
  // Multiplied in 64 bits: 4194304 pages of 4096 bytes give 17179869184.
  outValue = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
  return true;
}

bool BrandString(std::string& outValue) {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  // The first "model name" line wins, which is the first listed processor's.
  while (std::getline(in, line))
    if (CpuinfoValue(line, "model name", outValue))
      return true;
  return false;
}

}  // namespace

bool SysctlNumber(const char* inName, uint64_t& outValue) {
  const std::string name(inName);
  std::optional<std::string> set;
  if (FindOverride(name, set)) {
    if (!set)
      return false;
    // A setting is parsed as decimal; text with no leading digits gives 0 and still succeeds.
    outValue = std::strtoull(set->c_str(), nullptr, 10);
    return true;
  }
  if (name == "kern.maxfilesperproc")
    return MaxFilesPerProcess(outValue);
  if (name == "hw.physicalcpu")
    return PhysicalCores(outValue);
  if (name == "hw.logicalcpu") {
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    outValue = online > 0 ? static_cast<uint64_t>(online) : 0;
    return online > 0;
  }
  if (name == "hw.memsize")
    return MemorySize(outValue);
  // Names not handled above fail.
  return false;
}

bool SysctlText(const char* inName, std::string& outValue) {
  const std::string name(inName);
  std::optional<std::string> set;
  if (FindOverride(name, set)) {
    if (!set)
      return false;
    outValue = *set;
    return true;
  }
  if (name == "kern.version") {
    if (!ReadFileText("/proc/version", outValue))
      return false;
    outValue = Trimmed(outValue);
    return true;
  }
  if (name == "machdep.cpu.brand_string")
    return BrandString(outValue);
  return false;
}

void SetSysctlForTesting(const std::string& inName, std::optional<std::string> inValue) {
  std::lock_guard<std::mutex> lock(sMutex);
  // Replaces any earlier setting of the same name; ClearSysctlForTesting drops all of them.
  Overrides()[inName] = std::move(inValue);
}

void ClearSysctlForTesting() {
  std::lock_guard<std::mutex> lock(sMutex);
  Overrides().clear();
}

}  // namespace standin
