// Installs the platform layer's encodings around the text tests, so that the cases that need NFC run.
#include "TextEncodings.h"
#include "platform/PMacPlatformEncodingFactory.h"

namespace {

const bool kHooked = [] {
  SetPlatformEncodingHooks([] { GPlatformEncodingFactory::SetInstance(new PMacPlatformEncodingFactory); },
                           [] { GPlatformEncodingFactory::SetInstance(nullptr); });
  return true;
}();

}  // namespace
