// GAIHostSuites: the host's basic suite and the acquisition of the plug-in's suites through it.
#include "plugin/GAIHostSuites.h"

namespace {

// The host's basic suite, set through SetBasicSuite. While it is null, each acquire or release
// fails with kCantAcquireErr.
const SPBasicSuite* sBasicSuite = nullptr;

}  // namespace

void GAIHostSuites::SetBasicSuite(const SPBasicSuite* inBasic) { sBasicSuite = inBasic; }

const SPBasicSuite* GAIHostSuites::GetBasicSuite() { return sBasicSuite; }

// outTable is cleared before the call and again on any code but kNoErr, so a failure never leaves
// a table behind.
ASErr GAIHostSuites::AcquireTable(const char* inName, std::int32_t inVersion, const void*& outTable) {
  outTable = nullptr;
  if (sBasicSuite == nullptr)
    return kCantAcquireErr;
  const ASErr code = sBasicSuite->AcquireSuite(inName, inVersion, &outTable);
  if (code != kNoErr)
    outTable = nullptr;
  return code;
}

ASErr GAIHostSuites::Release(const char* inName, std::int32_t inVersion) {
  if (sBasicSuite == nullptr)
    return kCantAcquireErr;
  return sBasicSuite->ReleaseSuite(inName, inVersion);
}
