// Installs the platform layer's encodings with the framework's in the test program, so that normalisation to NFC
// is in place for the text tests.
#include "TextEncodings.h"
#include "platform/PMacPlatformEncodingFactory.h"

namespace {

const bool kHooked = [] {
  SetPlatformEncodingHooks([] { GPlatformEncodingFactory::SetInstance(new PMacPlatformEncodingFactory); },
                           [] { GPlatformEncodingFactory::SetInstance(nullptr); });
  return true;
}();

}  // namespace
