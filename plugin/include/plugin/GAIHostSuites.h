// GAIHostSuites: the host's basic suite and the acquisition of the plug-in's suites through it.
#pragma once

#include <cstdint>

#include "illustrator/HostTypes.h"
#include "illustrator/SPBasicSuite.h"

// Holds the host's basic suite, which the entry point takes from every message block before anything else; every
// suite the plug-in uses is acquired and released through it. Without a basic suite (before the first message)
// nothing can be acquired. Main thread only.
class GAIHostSuites {
public:
  GAIHostSuites() = delete;

  // The host's basic suite; null before the first message.
  static void SetBasicSuite(const SPBasicSuite* inBasic);
  static const SPBasicSuite* GetBasicSuite();

  // Acquires the suite of that name and version into outSuite: the host's code (kCantAcquireErr without a basic
  // suite); outSuite is null unless the code is kNoErr. Every success is matched by one Release.
  template <class Suite>
  static ASErr Acquire(const char* inName, std::int32_t inVersion, const Suite*& outSuite) {
    const void* table = nullptr;
    const ASErr code = AcquireTable(inName, inVersion, table);
    outSuite = code == kNoErr ? static_cast<const Suite*>(table) : nullptr;
    return code;
  }
  // Gives one acquisition back: the host's code (kCantAcquireErr without a basic suite).
  static ASErr Release(const char* inName, std::int32_t inVersion);

private:
  static ASErr AcquireTable(const char* inName, std::int32_t inVersion, const void*& outTable);
};

// One acquisition of a suite for a scope: acquired at construction, released at destruction when it succeeded.
// Not copyable.
template <class Suite>
class GAIScopedSuite {
public:
  GAIScopedSuite(const char* inName, std::int32_t inVersion)
      : mName(inName), mVersion(inVersion), mSuite(nullptr), mCode(GAIHostSuites::Acquire(inName, inVersion, mSuite)) {}
  ~GAIScopedSuite() {
    if (mSuite != nullptr)
      GAIHostSuites::Release(mName, mVersion);
  }
  GAIScopedSuite(const GAIScopedSuite&) = delete;
  GAIScopedSuite& operator=(const GAIScopedSuite&) = delete;

  // The suite, or null when the acquisition failed; the acquisition's code.
  const Suite* Get() const { return mSuite; }
  const Suite* operator->() const { return mSuite; }
  ASErr GetCode() const { return mCode; }

private:
  const char* mName;
  std::int32_t mVersion;
  const Suite* mSuite;
  ASErr mCode;
};
