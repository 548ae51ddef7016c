// Bundles for tests and benchmarks: a folder with "Contents/Info.plist" written as an XML or a binary property
// list, and optionally "Contents/PkgInfo".
#pragma once

#include <optional>
#include <string>

namespace installer::testing {

struct BundleSpec {
  std::optional<std::string> mIdentifier;   // CFBundleIdentifier; none: left out
  std::optional<std::string> mVersion;      // CFBundleVersion as text; none: left out
  std::optional<long> mVersionNumber;       // CFBundleVersion as an integer (instead of the text)
  std::optional<std::string> mPackageType;  // CFBundlePackageType; none: left out
  std::optional<std::string> mPkgInfo;      // the bytes of Contents/PkgInfo; none: no file
  bool mBinary = false;                     // a binary property list instead of XML
};

// The bundle of the application the pane looks for: identifier "com.adobe.illustrator", version "25.2.1",
// package type "APPL".
BundleSpec Application();

// Writes the bundle at inRealPath (a path of this machine), making the folders on the way; false when a file
// cannot be written.
bool MakeBundle(const std::string& inRealPath, const BundleSpec& inSpec);

}  // namespace installer::testing
