// The exported constants and functions of the Hostfinder bundle.
#include "installerpane/Hostfinder.h"

#include "Installation.h"
#include "cocoa/StringFunctions.h"

extern "C" {

// These definitions follow the header's extern declarations inside extern "C", so the const
// objects get external linkage and unmangled symbol names. A namespace-scope const in C++ would
// otherwise stay internal to this file.
const char cCSAppId[] = "com.adobe.illustrator";
const char cCSAppDisplayName[] = "Illustrator CC 2021";
const char cCSAppFolder[] = "Illustrator";
const int32_t cCSVersionSupported = 25;
// A bundle version qualifies only if its integer value divided by this factor equals
// cCSVersionSupported. With a factor of 1, an integer value of 25 gives 25 and qualifies, while
// 250 gives 250 and does not.
const int32_t cCSBundleVersionDivFactor = 1;
const int32_t cRecursiveDirDepth = 1;

}  // extern "C"

namespace hostfinder {

bool HasSupportedVersion(const cocoa::Bundle& inBundle) {
  const auto version = inBundle.GetValueForInfoDictionaryKey(cocoa::kCFBundleVersionKey);
  return version && cocoa::IntegerValue(*version) / cCSBundleVersionDivFactor == cCSVersionSupported;
}

bool IsApplication(const cocoa::Bundle& inBundle) {
  cocoa::OSType type = 0;
  cocoa::OSType creator = 0;
  inBundle.GetPackageInfo(type, creator);
  return type == cocoa::FourCharCode("APPL");
}

namespace {

// getBundles without its guard: may throw when memory runs out.
std::vector<std::string> FindInstallations(const std::string& inFolder, std::vector<std::string>& ioNames,
                                           int32_t inDepth) {
  std::vector<std::string> found;
  // One budget shared by the whole listing. With a depth of 1, the first plain folder that matches
  // uses it up, so later matching folders in the same listing are not entered.
  int32_t depth = inDepth;
  for (const cocoa::Bundle& bundle : cocoa::Bundle::CreateBundlesFromDirectory(inFolder)) {
    if (const auto identifier = bundle.GetIdentifier()) {
      if (cocoa::CaseInsensitiveEqual(*identifier, cCSAppId) && HasSupportedVersion(bundle) && IsApplication(bundle)) {
        found.push_back(cocoa::StringByDeletingLastPathComponent(bundle.GetPath()));
        ioNames.push_back(getDisplayName(ioNames));
      }
      // A bundle with an identifier is decided here and is never descended into, even if it is not
      // the application.
      continue;
    }
    if (depth <= 0 || !cocoa::CaseInsensitiveContains(bundle.GetPath(), cCSAppFolder))
      continue;
    --depth;
    // The already lowered depth is passed down. Starting from 1, the inner call gets 0 and enters
    // no further folders.
    const std::vector<std::string> inner = FindInstallations(bundle.GetPath(), ioNames, depth);
    found.insert(found.end(), inner.begin(), inner.end());
  }
  return found;
}

}  // namespace
}  // namespace hostfinder

std::string getDisplayName(const std::vector<std::string>& inNames) noexcept {
  try {
    std::string candidate = cCSAppDisplayName;
    // Each equal name bumps the number. For a list of the plain name and then "<name> (1)", the
    // candidate becomes "<name> (1)" at i = 0 and "<name> (2)" at i = 1.
    for (size_t i = 0; i < inNames.size(); ++i)
      if (cocoa::CaseInsensitiveEqual(candidate, inNames[i]))
        candidate = std::string(cCSAppDisplayName) + " (" + std::to_string(i + 1) + ")";
    return candidate;
  } catch (...) {
    return std::string();
  }
}

std::vector<std::string> getBundles(const std::string& inFolder, std::vector<std::string>& ioNames,
                                    int32_t inDepth) noexcept {
  // Remembered so that names appended by a scan that throws partway can be removed again.
  const size_t names = ioNames.size();
  try {
    return hostfinder::FindInstallations(inFolder, ioNames, inDepth);
  } catch (...) {
    ioNames.erase(ioNames.begin() + static_cast<std::ptrdiff_t>(names), ioNames.end());
    return {};
  }
}
