// The suites the host offers by name and version, their acquisitions, the calls of their operations, and the
// failures a test plans for them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "illustrator/HostTypes.h"

namespace aihost {

constexpr int kEveryCall = -1;

// A planned failure: the matching calls let through first (mSkip), then how many of them fail (mTimes,
// kEveryCall for all that follow) with the code mCode.
struct Fault {
  ASErr mCode = kNoErr;
  int mSkip = 0;
  int mTimes = kEveryCall;

  // Whether this call fails; counts the call against the plan.
  bool Fires();
};

// How one suite was used. mHeld is what is still acquired; mRefusedReleases counts releases of a suite that was
// not held (a fault of the caller).
struct SuiteUse {
  std::string mName;
  std::int32_t mVersion = 0;
  int mAcquired = 0;
  int mReleased = 0;
  int mRefusedAcquisitions = 0;
  int mRefusedReleases = 0;

  int Held() const { return mAcquired - mReleased; }
};

// The table of suites. An acquisition asks for an exact name and version. Counts every acquisition, release and
// operation call; a planned failure makes an acquisition or an operation return its code without doing anything.
// Main thread only.
class SuiteRegistry {
public:
  // Offers a suite's function table under its name and version.
  void Add(const std::string& inName, std::int32_t inVersion, const void* inTable);

  // The function table into outSuite; kCantAcquireErr for a suite that is not offered, a planned code when one
  // fires (outSuite null in both cases); kBadParameterErr for a null name or out pointer.
  ASErr Acquire(const char* inName, std::int32_t inVersion, const void** outSuite);
  // One acquisition back; kBadParameterErr when the suite is not held (counted as a refused release).
  ASErr Release(const char* inName, std::int32_t inVersion);

  void FailAcquire(const std::string& inName, std::int32_t inVersion, Fault inFault);
  // inOperation counts from 1 in the suite's function table.
  void FailOperation(const std::string& inSuite, int inOperation, Fault inFault);
  void ClearFaults();

  // Called by every operation before it acts: counts the call and returns the planned code, or kNoErr.
  ASErr EnterOperation(const std::string& inSuite, int inOperation);

  int CallCount(const std::string& inSuite, int inOperation) const;
  // How a suite was used (all counts 0 for one never asked for).
  SuiteUse Use(const std::string& inName, std::int32_t inVersion) const;
  // Every suite asked for at least once, by name and version.
  std::vector<SuiteUse> Uses() const;

private:
  using Key = std::pair<std::string, std::int32_t>;

  std::map<Key, const void*> mTables;
  std::map<Key, SuiteUse> mUses;
  std::map<Key, Fault> mAcquireFaults;
  std::map<Key, Fault> mOperationFaults;
  std::map<Key, int> mCalls;
};

}  // namespace aihost
