// What a plug-in left behind: suites still acquired (or released too often) and objects still live.
#pragma once

#include <string>
#include <vector>

#include "aihost/HostObjects.h"
#include "aihost/SuiteRegistry.h"

namespace aihost {

struct HostLeaks {
  std::vector<SuiteUse> mSuites;  // held, or with refused releases
  ObjectCounts mObjects;          // still live

  bool IsEmpty() const { return mSuites.empty() && mObjects.IsZero(); }
  // "nothing", or one line per kind: "\"AI Menu Suite\" 1011 held 1", "2 memory blocks", ...
  std::string Describe() const;
};

}  // namespace aihost
