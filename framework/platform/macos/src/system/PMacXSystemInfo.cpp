// The machine and system description from the kernel's named facts.
#include "platform/PMacXSystemInfo.h"

#include <sys/stat.h>

#include <string>

#include "core/GPathName.h"
#include "core/GString.h"
#include "core/GUTF8Encoding.h"
#include "core/GUTF8Text.h"
#include "standin/Bundle.h"
#include "standin/Sysctl.h"
#include "standin/SystemVersion.h"

namespace {

// Converts a whole UTF-8 std::string, length included, to a GString.
GString FromUtf8(const std::string& inText) {
  return GString(inText.data(), static_cast<i32>(inText.size()), GUTF8Encoding::GetInstance(), true);
}

using GUTF8Text::ToUtf8;

// Each label already ends in ": ", so a line reads as the label, a tab, the value and a newline.
void AppendLine(std::string& ioReport, const char* inLabel, const std::string& inValue) {
  ioReport += inLabel;
  ioReport += '\t';
  ioReport += inValue;
  ioReport += '\n';
}

// The hardware lines into ioReport; false at the first fact that cannot be read.
bool AppendHardwareLines(std::string& ioReport) {
  std::string text;
  u64 number = 0;
  if (!standin::SysctlText("kern.version", text))
    return false;
  AppendLine(ioReport, "Mach kernel version: ", text);
  if (!standin::SysctlNumber("hw.physicalcpu", number))
    return false;
  AppendLine(ioReport, "Processors physically available: ", std::to_string(number));
  if (!standin::SysctlNumber("hw.logicalcpu", number))
    return false;
  AppendLine(ioReport, "Processors logically available: ", std::to_string(number));
  if (!standin::SysctlText("machdep.cpu.brand_string", text))
    return false;
  AppendLine(ioReport, "Processor type: ", text);
  if (!standin::SysctlNumber("hw.memsize", number))
    return false;
  // Shifting right by 20 gives whole megabytes: 17179869184 bytes become 16384 MB.
  AppendLine(ioReport, "Memory available: ", std::to_string(number >> 20) + " MB");
  return true;
}

}  // namespace

PMacXSystemInfo::~PMacXSystemInfo() = default;

void PMacXSystemInfo::AppendHardwareReport(GString& ioReport) {
  std::string report;
  // Success ends the report with a blank line; on failure the message follows whatever lines were
  // already written, and all of it is converted to a GString once.
  report += AppendHardwareLines(report) ? "\n" : " Unable to get processor info...\n";
  ioReport += FromUtf8(report);
}

void PMacXSystemInfo::AppendSystemVersion(GString& ioReport) {
  standin::SystemVersion version = standin::GetOperatingSystemVersion();
  std::string line;
  // The parts are joined with dots, so major 1, minor 2 and patch 3 give "1.2.3".
  AppendLine(line, "SystemVersion: ",
             std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.patch));
  ioReport += FromUtf8(line);
}

void PMacXSystemInfo::GetExistingPath(GPathName& outPath, const GPathName& inFolder, const GString& inName) {
  GPathName path(inFolder);
  path.AppendString(inName);
  struct stat info {};
  // Only an existing regular file counts; a folder or a missing path clears the output. stat
  // follows symbolic links, so a link to a file counts too.
  if (stat(ToUtf8(path.GetPOSIXPath()).c_str(), &info) == 0 && S_ISREG(info.st_mode))
    outPath = path;
  else
    outPath.Clear();
}

GString PMacXSystemInfo::GetBundleVersion(const GPathName& inBundle) {
  std::string version;
  // A missing key and an empty value both give an empty string.
  if (!standin::BundleInfoString(ToUtf8(inBundle.GetPOSIXPath()), "CFBundleShortVersionString", version) ||
      version.empty())
    return GString();
  return FromUtf8(version);
}

u32 PMacXSystemInfo::GetMemorySizeMB() {
  u64 bytes = 0;
  // Gives 0 when the size cannot be read.
  return standin::SysctlNumber("hw.memsize", bytes) ? static_cast<u32>(bytes >> 20) : 0;
}

u32 PMacXSystemInfo::GetPhysicalCPUCount() {
  u64 count = 0;
  // Gives 0 when the count cannot be read.
  return standin::SysctlNumber("hw.physicalcpu", count) ? static_cast<u32>(count) : 0;
}
