// HostSuite: one host suite acquired through the basic suite for a scope.
#pragma once

#include "illustrator/HostTypes.h"
#include "illustrator/SPBasicSuite.h"

namespace sendric_entry {

// Acquires the suite of inName and inVersion through inBasic at construction and releases it at destruction when
// the acquisition succeeded. Without a basic suite the acquisition fails with kCantAcquireErr. Not copyable.
template <class Suite>
class HostSuite {
public:
  HostSuite(const SPBasicSuite* inBasic, const char* inName, std::int32_t inVersion)
      : mBasic(inBasic), mName(inName), mVersion(inVersion) {
    if (mBasic == nullptr) {
      mError = kCantAcquireErr;
      return;
    }
    const void* suite = nullptr;
    mError = mBasic->AcquireSuite(mName, mVersion, &suite);
    if (mError == kNoErr)
      mSuite = static_cast<const Suite*>(suite);
  }
  ~HostSuite() {
    if (mError == kNoErr)
      mBasic->ReleaseSuite(mName, mVersion);
  }
  HostSuite(const HostSuite&) = delete;
  HostSuite& operator=(const HostSuite&) = delete;

  // The acquisition's result: kNoErr when the suite is held.
  ASErr Error() const { return mError; }
  const Suite* operator->() const { return mSuite; }
  const Suite& operator*() const { return *mSuite; }

private:
  const SPBasicSuite* mBasic;
  const char* mName;
  std::int32_t mVersion;
  ASErr mError = kNoErr;
  const Suite* mSuite = nullptr;
};

}  // namespace sendric_entry
