// Localised texts of a bundle of loaded code: its localisations ("Contents/Resources/<language>.lproj"), the one
// that fits the user's preferred languages, and the texts of its default table "Localizable.strings". The paths
// here are paths of this machine (the code's own bundle), not paths inside the volume root.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cocoa {

// bundleForClass: the bundle folder of the loaded module (shared library or program) that holds inAddress: the
// folder above "Contents/MacOS" when the module lies in one, else the module's folder; empty when no module
// holds inAddress.
std::string BundlePathForAddress(const void* inAddress);

// The text value of inKey at the top of the bundle's "Contents/Info.plist" (XML or binary); empty when the file,
// the key or a text value is missing.
std::string BundleInfoString(const std::string& inBundlePath, const std::string& inKey);

// The localisation of the bundle that the user's languages ask for: for each preferred language in turn its
// full name ("de-CH"), its language and script ("zh-Hans"; Chinese of China, Singapore or no region is
// "zh-Hans", of Taiwan, Hong Kong or Macau "zh-Hant") and its language alone ("de"), the first one the bundle
// has; else the bundle's development region (CFBundleDevelopmentRegion, "en" when not given) when it has it;
// else empty.
std::string PreferredLocalization(const std::string& inBundlePath);

// localizedStringForKey:value:table: the text of inKey in "Localizable.strings" of the preferred localisation;
// inKey itself when the table or the key is missing, or the table is faulty.
std::string LocalizedStringForKey(const std::string& inBundlePath, const std::string& inKey);

// The user's preferred languages from now on (none: the ones of the environment, as "AppleLanguages" gives them).
void SetPreferredLanguages(const std::optional<std::vector<std::string>>& inLanguages);

}  // namespace cocoa
