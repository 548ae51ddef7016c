// The operating system's version as the process information and the Gestalt selectors give it.
#pragma once

#include <cstdint>
#include <optional>

namespace standin {

struct SystemVersion {
  int32_t major = 0;
  int32_t minor = 0;
  int32_t patch = 0;
};

// The running system's version: the kernel release (uname) read as major.minor.patch, missing parts 0.
SystemVersion GetOperatingSystemVersion();

// Gestalt selectors answered: 'sys1' (major), 'sys2' (minor), 'sys3' (patch).
constexpr uint32_t kGestaltSystemVersionMajor = 0x73797331;
constexpr uint32_t kGestaltSystemVersionMinor = 0x73797332;
constexpr uint32_t kGestaltSystemVersionBugFix = 0x73797333;
// The status of an unknown selector.
constexpr int16_t kGestaltUndefSelectorErr = -5551;

// Stores the answer of inSelector in *outResponse and returns 0; kGestaltUndefSelectorErr for other selectors
// or a null outResponse.
int16_t Gestalt(uint32_t inSelector, int32_t* outResponse);

// Test setting: the version both calls report from now on; std::nullopt goes back to the kernel's.
void SetOperatingSystemVersionForTesting(std::optional<SystemVersion> inVersion);

}  // namespace standin
