// The tests that make a bundle an installation of the application the pane looks for.
#pragma once

#include "cocoa/Bundle.h"

namespace hostfinder {

// Whether the bundle's version (CFBundleVersion read as an integer) is the supported one; false without one.
bool HasSupportedVersion(const cocoa::Bundle& inBundle);
// Whether the bundle's package type is 'APPL'.
bool IsApplication(const cocoa::Bundle& inBundle);

}  // namespace hostfinder
