// "SP Basic Suite": what the host hands every plug-in in each message; every other suite comes through it.
#pragma once

#include "illustrator/HostTypes.h"

// Operations:
//   1 AcquireSuite(name, version, out suite): the suite's function table; kCantAcquireErr (out null) when the
//     host has no suite of that name and version. Every successful acquisition is matched by one release.
//   2 ReleaseSuite(name, version): gives one acquisition back; kBadParameterErr when none is held.
struct SPBasicSuite {
  ASErr (*AcquireSuite)(const char* inName, std::int32_t inVersion, const void** outSuite);
  ASErr (*ReleaseSuite)(const char* inName, std::int32_t inVersion);
};
AI_SUITE_OPERATION(SPBasicSuite, AcquireSuite, 1);
AI_SUITE_OPERATION(SPBasicSuite, ReleaseSuite, 2);
