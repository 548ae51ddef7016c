// The Installer's own texts.
#include "InstallerTexts.h"

#include "cocoa/LocalizedStrings.h"

namespace installer {
namespace {

// An object of the program, by which it finds its own bundle.
const char kBundleAnchor = 0;

}  // namespace

std::string InstallerText(const std::string& inKey) {
  return cocoa::LocalizedStringForKey(cocoa::BundlePathForAddress(&kBundleAnchor), inKey);
}

}  // namespace installer
