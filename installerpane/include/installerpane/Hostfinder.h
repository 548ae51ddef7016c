// What the Hostfinder bundle exports: the constants of the application it looks for, the numbering of display
// names and the scan of a folder for installations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

extern "C" {

extern const char cCSAppId[];                    // "com.adobe.illustrator"
extern const char cCSAppDisplayName[];           // "Illustrator CC 2021"
extern const char cCSAppFolder[];                // "Illustrator"
extern const int32_t cCSVersionSupported;        // 25
extern const int32_t cCSBundleVersionDivFactor;  // 1
extern const int32_t cRecursiveDirDepth;         // 1

}  // extern "C"

// The two functions are exported under these plain names, the names the Installer looks up, and keep C++ types:
// the side that calls them is C++ as well, so they have C++ linkage with the symbol named by an asm label.

// The display name of one more installation after inNames: the plain name, changed to "<name> (i + 1)" each
// time it equals (ignoring case) the name at index i, walking inNames in order. Empty only when memory runs out.
std::string getDisplayName(const std::vector<std::string>& inNames) noexcept __asm__("getDisplayName");

// The folders of the installations in inFolder (a path inside the target volume's root), in the order found:
// for each folder directly in inFolder, by name, a bundle of the application (identifier ignoring case, bundle
// version 25, package type 'APPL') gives its parent folder and appends the next display name to ioNames; other
// bundles are skipped; a plain folder whose path contains "Illustrator" (ignoring case) is searched in the same
// way while inDepth is above 0, and lowers the depth by one for itself and for the rest of this listing. Nothing
// when inFolder cannot be read; on a failure nothing is found and ioNames is as it was.
std::vector<std::string> getBundles(const std::string& inFolder, std::vector<std::string>& ioNames,
                                    int32_t inDepth) noexcept __asm__("getBundles");
