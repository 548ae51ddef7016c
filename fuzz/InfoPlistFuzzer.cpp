// Fuzz target: an application's Info.plist as any writer may have made it (XML or binary), read as the Installer
// pane reads it: the bundle's keys, its package type and whether its version is the one the pane looks for; then
// the version written by this target as an integer of either sign, in both forms. Checked: the identifier is the
// text of its key; a decimal version reads as its number and the pane's test follows that number alone; an
// integer version reads back as the number written.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <plist/plist.h>

#include "FuzzSupport.h"
#include "Installation.h"
#include "cocoa/Bundle.h"
#include "cocoa/StringFunctions.h"
#include "posix/VolumeRoot.h"

namespace {

constexpr char kBundle[] = "/Applications/X.app";

// The version as the pane reads it, with the bundle checked on the way.
std::optional<std::string> ReadVersion() {
  const std::optional<cocoa::Bundle> bundle = cocoa::Bundle::Create(kBundle);
  fuzz::Require(bundle.has_value(), "a bundle folder that is no bundle");
  fuzz::Require(bundle->GetIdentifier() == bundle->GetValueForInfoDictionaryKey(cocoa::kCFBundleIdentifierKey),
                "an identifier that is not the text of its key");
  cocoa::OSType type = 0;
  cocoa::OSType creator = 0;
  bundle->GetPackageInfo(type, creator);
  hostfinder::IsApplication(*bundle);
  const std::optional<std::string> version = bundle->GetValueForInfoDictionaryKey(cocoa::kCFBundleVersionKey);
  fuzz::Require(hostfinder::HasSupportedVersion(*bundle) == (version && cocoa::IntegerValue(*version) == 25),
                "a supported version that is not the number 25");
  return version;
}

// Whether inText is a decimal integer as a writer prints one: an optional '-', digits, no leading zero.
bool IsPlainInteger(const std::string& inText) {
  const size_t digits = !inText.empty() && inText[0] == '-' ? 1 : 0;
  if (inText.size() <= digits || inText.size() > digits + 18)
    return false;
  if (inText[digits] == '0' && inText.size() > digits + 1)
    return false;
  for (size_t i = digits; i < inText.size(); ++i) {
    if (inText[i] < '0' || inText[i] > '9')
      return false;
  }
  return inText != "-0";
}

void WritePlist(const std::string& inPath, const std::string& inBytes) {
  const uint8_t* data = reinterpret_cast<const uint8_t*>(inBytes.data());
  fuzz::WriteScratchFile(inPath, data, inBytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  fuzz::StartFramework();
  static const std::string sInfo = [] {
    const std::string root = fuzz::ScratchFolder() + "/volume";
    mkdir(root.c_str(), 0700);
    posix::SetVolumeRoot(root);
    const std::string contents = root + kBundle + "/Contents";
    mkdir((root + "/Applications").c_str(), 0700);
    mkdir((root + kBundle).c_str(), 0700);
    mkdir(contents.c_str(), 0700);
    return std::string("volume") + kBundle + "/Contents/Info.plist";
  }();

  WritePlist(sInfo, std::string(reinterpret_cast<const char*>(inData), inSize));
  const std::optional<std::string> version = ReadVersion();
  if (version && IsPlainInteger(*version))
    fuzz::Require(std::to_string(cocoa::IntegerValue(*version)) == *version, "a decimal version read as another");

  // The first eight bytes as a number of either sign, written as an integer version in both forms.
  int64_t number = 0;
  if (inSize > 0)
    std::memcpy(&number, inData, inSize < sizeof number ? inSize : sizeof number);
  WritePlist(sInfo,
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
             "\t<key>CFBundleVersion</key>\n\t<integer>" +
                 std::to_string(number) + "</integer>\n</dict>\n</plist>\n");
  fuzz::Require(ReadVersion() == std::to_string(number), "an integer version read as another (XML)");
  plist_t dict = plist_new_dict();
  plist_dict_set_item(dict, cocoa::kCFBundleVersionKey, plist_new_uint(static_cast<uint64_t>(number)));
  char* binary = nullptr;
  uint32_t length = 0;
  plist_to_bin(dict, &binary, &length);
  plist_free(dict);
  WritePlist(sInfo, std::string(binary, length));
  std::free(binary);
  fuzz::Require(ReadVersion() == std::to_string(number), "an integer version read as another (binary)");
  return 0;
}
