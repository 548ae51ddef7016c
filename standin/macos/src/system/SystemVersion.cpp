// The system version from the kernel release, and the Gestalt selectors that report it.
#include "standin/SystemVersion.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <mutex>

namespace standin {
namespace {

std::mutex sMutex;
std::optional<SystemVersion> sOverride;

}  // namespace

SystemVersion GetOperatingSystemVersion() {
  {
    std::lock_guard<std::mutex> lock(sMutex);
    // A test setting wins over the kernel release.
    if (sOverride)
      return *sOverride;
  }
  SystemVersion version;
  utsname names{};
  // If uname fails, the version stays as SystemVersion constructs it.
  if (uname(&names) != 0)
    return version;
  int32_t* parts[] = {&version.major, &version.minor, &version.patch};
  const char* text = names.release;
  // Reads up to three dot-separated numbers and stops at the first part not followed by '.':
  // "6.5.0-generic" gives 6, 5 and 0, while "6.5" leaves patch as constructed.
  for (int32_t* part : parts) {
    char* end = nullptr;
    *part = static_cast<int32_t>(std::strtol(text, &end, 10));
    if (end == text || *end != '.')
      break;
    text = end + 1;
  }
  return version;
}

int16_t Gestalt(uint32_t inSelector, int32_t* outResponse) {
  // A null response pointer is refused with the same error as an unknown selector.
  if (outResponse == nullptr)
    return kGestaltUndefSelectorErr;
  SystemVersion version = GetOperatingSystemVersion();
  switch (inSelector) {
    case kGestaltSystemVersionMajor:
      *outResponse = version.major;
      return 0;
    case kGestaltSystemVersionMinor:
      *outResponse = version.minor;
      return 0;
    case kGestaltSystemVersionBugFix:
      *outResponse = version.patch;
      return 0;
    default:
      // Any selector other than the three version parts is reported as unknown.
      return kGestaltUndefSelectorErr;
  }
}

void SetOperatingSystemVersionForTesting(std::optional<SystemVersion> inVersion) {
  std::lock_guard<std::mutex> lock(sMutex);
  sOverride = inVersion;
}

}  // namespace standin
