// "SP Access Suite" version 3: references that keep a plug-in loaded.
#pragma once

#include "illustrator/HostTypes.h"

constexpr char kSPAccessSuite[] = "SP Access Suite";
constexpr std::int32_t kSPAccessSuiteVersion = 3;

// Operations:
//   1 AcquirePlugin(plug-in, out reference): while the reference is held the host keeps the plug-in loaded;
//     kBadParameterErr for a plug-in the host does not know.
//   2 ReleasePlugin(reference): gives the reference back; kBadParameterErr for one the host did not hand out.
struct SPAccessSuite {
  ASErr (*AcquirePlugin)(SPPluginRef inPlugin, SPAccessRef* outAccess);
  ASErr (*ReleasePlugin)(SPAccessRef inAccess);
};
AI_SUITE_OPERATION(SPAccessSuite, AcquirePlugin, 1);
AI_SUITE_OPERATION(SPAccessSuite, ReleasePlugin, 2);
