// "SP Basic Suite": acquiring and releasing suites.
#include "SuiteTables.h"

#include "HostCall.h"

namespace aihost {

namespace {

// This name is the key under which this suite's calls are counted and failures are planned.
constexpr char kSuite[] = "SP Basic Suite";

ASErr AcquireSuite(const char* inName, std::int32_t inVersion, const void** outSuite) {
  // The registry's own result codes are returned unchanged; a failure planned for this operation
  // is returned before the registry is asked.
  return HostCall(kSuite, 1, [&](IllustratorHost& host) { return host.Suites().Acquire(inName, inVersion, outSuite); });
}

ASErr ReleaseSuite(const char* inName, std::int32_t inVersion) {
  return HostCall(kSuite, 2, [&](IllustratorHost& host) { return host.Suites().Release(inName, inVersion); });
}

}  // namespace

// Reserve puts this into every reserved slot, so calling such a slot returns kNotImplementedErr.
ASErr NotImplemented() { return kNotImplementedErr; }

const SPBasicSuite& BasicSuiteTable() {
  static const SPBasicSuite table{&AcquireSuite, &ReleaseSuite};
  return table;
}

}  // namespace aihost
