// Bundles: a folder with "Contents/Info.plist", whose keys name the bundle's properties.
#pragma once

#include <string>

namespace standin {

// The text value of inKey in the bundle's "Contents/Info.plist" (an XML property list: the <string> right after
// <key>inKey</key>, with its character entities decoded); false when the file or the key is missing or the value
// is no text.
bool BundleInfoString(const std::string& inBundlePath, const std::string& inKey, std::string& outValue);

}  // namespace standin
