// The suite table with its counts and planned failures.
#include "aihost/SuiteRegistry.h"

namespace aihost {

// Skips come first, then firings; for mSkip 1 and mTimes 2, calls 1 and 4 do not fire and calls 2
// and 3 do; a negative mTimes is never decremented, so after the skips the fault fires on every
// call.
bool Fault::Fires() {
  if (mSkip > 0) {
    --mSkip;
    return false;
  }
  if (mTimes == 0)
    return false;
  if (mTimes > 0)
    --mTimes;
  return true;
}

void SuiteRegistry::Add(const std::string& inName, std::int32_t inVersion, const void* inTable) {
  // A second Add for the same name and version replaces the earlier table.
  mTables[{inName, inVersion}] = inTable;
}

// The out pointer is nulled before anything else, so every refusal after the null checks leaves it
// null.
ASErr SuiteRegistry::Acquire(const char* inName, std::int32_t inVersion, const void** outSuite) {
  if (inName == nullptr || outSuite == nullptr)
    return kBadParameterErr;
  *outSuite = nullptr;
  const Key key{inName, inVersion};
  // operator[] creates the entry on the first attempt, so refused suites also appear in Uses.
  SuiteUse& use = mUses[key];
  use.mName = inName;
  use.mVersion = inVersion;
  const auto fault = mAcquireFaults.find(key);
  // The planned fault is checked before the table lookup, so it can refuse a suite that is
  // registered.
  if (fault != mAcquireFaults.end() && fault->second.Fires()) {
    ++use.mRefusedAcquisitions;
    return fault->second.mCode;
  }
  const auto table = mTables.find(key);
  if (table == mTables.end()) {
    ++use.mRefusedAcquisitions;
    return kCantAcquireErr;
  }
  ++use.mAcquired;
  *outSuite = table->second;
  return kNoErr;
}

// A release for a name and version that was never asked for has no entry and is refused without
// being counted.
ASErr SuiteRegistry::Release(const char* inName, std::int32_t inVersion) {
  if (inName == nullptr)
    return kBadParameterErr;
  const auto found = mUses.find({inName, inVersion});
  if (found == mUses.end())
    return kBadParameterErr;
  SuiteUse& use = found->second;
  // A release is refused and counted when Held reports nothing outstanding, so an extra release
  // changes no successful counts.
  if (use.Held() <= 0) {
    ++use.mRefusedReleases;
    return kBadParameterErr;
  }
  ++use.mReleased;
  return kNoErr;
}

// A later plan for the same suite and version replaces the earlier one; the same holds for
// FailOperation.
void SuiteRegistry::FailAcquire(const std::string& inName, std::int32_t inVersion, Fault inFault) {
  mAcquireFaults[{inName, inVersion}] = inFault;
}

void SuiteRegistry::FailOperation(const std::string& inSuite, int inOperation, Fault inFault) {
  mOperationFaults[{inSuite, inOperation}] = inFault;
}

void SuiteRegistry::ClearFaults() {
  mAcquireFaults.clear();
  mOperationFaults.clear();
}

ASErr SuiteRegistry::EnterOperation(const std::string& inSuite, int inOperation) {
  const Key key{inSuite, inOperation};
  // Each call is counted, including those that a planned fault then fails.
  ++mCalls[key];
  const auto fault = mOperationFaults.find(key);
  if (fault != mOperationFaults.end() && fault->second.Fires())
    return fault->second.mCode;
  return kNoErr;
}

int SuiteRegistry::CallCount(const std::string& inSuite, int inOperation) const {
  const auto found = mCalls.find({inSuite, inOperation});
  return found == mCalls.end() ? 0 : found->second;
}

// For a suite never asked for, a default record carrying the name and version is returned rather
// than an error.
SuiteUse SuiteRegistry::Use(const std::string& inName, std::int32_t inVersion) const {
  const auto found = mUses.find({inName, inVersion});
  if (found != mUses.end())
    return found->second;
  SuiteUse use;
  use.mName = inName;
  use.mVersion = inVersion;
  return use;
}

std::vector<SuiteUse> SuiteRegistry::Uses() const {
  std::vector<SuiteUse> uses;
  for (const auto& [key, use] : mUses)
    uses.push_back(use);
  return uses;
}

}  // namespace aihost
