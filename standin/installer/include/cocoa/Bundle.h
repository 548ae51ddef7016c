// Core Foundation's bundles as the panes see them: a folder, and the keys of its "Contents/Info.plist" (an XML or
// a binary property list). Paths are read inside the volume root (posix/VolumeRoot.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cocoa {

using OSType = uint32_t;

// A four-character code ('APPL') as its number.
constexpr OSType FourCharCode(const char (&inCode)[5]) {
  return static_cast<OSType>(static_cast<unsigned char>(inCode[0])) << 24 |
         static_cast<OSType>(static_cast<unsigned char>(inCode[1])) << 16 |
         static_cast<OSType>(static_cast<unsigned char>(inCode[2])) << 8 |
         static_cast<OSType>(static_cast<unsigned char>(inCode[3]));
}

extern const char kCFBundleIdentifierKey[];   // "CFBundleIdentifier"
extern const char kCFBundleVersionKey[];      // "CFBundleVersion"
extern const char kCFBundleExecutableKey[];   // "CFBundleExecutable"
extern const char kCFBundlePackageTypeKey[];  // "CFBundlePackageType"
extern const char kCFBundleSignatureKey[];    // "CFBundleSignature"
extern const char kNSPrincipalClassKey[];     // "NSPrincipalClass"

// One bundle: its path and the text and number values at the top of its Info.plist, read when it is made. A
// folder without a readable Info.plist is a bundle without keys. A text is kept as it stands, NUL characters
// included. A value copy; used by one thread at a time.
class Bundle {
public:
  // CFBundleCreate: the bundle at inPath; none when inPath names no folder (a link is no folder, so that nothing
  // is read through a link whose text leads out of the root).
  static std::optional<Bundle> Create(const std::string& inPath);
  // CFBundleCreateBundlesFromDirectory: a bundle for every folder directly in inFolder (plain folders too), in
  // the order of their names (links left out); none when inFolder cannot be read.
  static std::vector<Bundle> CreateBundlesFromDirectory(const std::string& inFolder);

  // The bundle's path inside the root, as it was asked for.
  const std::string& GetPath() const { return mPath; }
  // CFBundleGetIdentifier: the text of CFBundleIdentifier; none when it is missing or no text.
  std::optional<std::string> GetIdentifier() const;
  // CFBundleGetValueForInfoDictionaryKey for text and number values: a text as it stands, an integer in
  // decimal; none for a missing key or a value of another kind.
  std::optional<std::string> GetValueForInfoDictionaryKey(const std::string& inKey) const;
  // CFBundleGetPackageInfo: the package type and creator from CFBundlePackageType and CFBundleSignature, else
  // from the first eight bytes of "Contents/PkgInfo"; '????' for each one that is not known (a text of other
  // than four bytes is none).
  void GetPackageInfo(OSType& outType, OSType& outCreator) const;

private:
  explicit Bundle(std::string inPath);

  std::string mPath;
  // The Info.plist's dictionary, shared by copies and never changed; null without a readable one.
  std::shared_ptr<void> mInfo;
};

}  // namespace cocoa
