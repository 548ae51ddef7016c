// "AI File Path Suite" version 1007: host file path objects.
#pragma once

#include "illustrator/HostTypes.h"

constexpr char kAIFilePathSuite[] = "AI File Path Suite";
constexpr std::int32_t kAIFilePathSuiteVersion = 1007;

// The path style of NewFromUnicodePath: the text is a POSIX path ("/"-separated). The only style of this host.
constexpr std::int32_t kAIPOSIXPathStyle = 1;

// Operations:
//   2 Release(file path): releases a file path object made for the caller; kBadParameterErr for an unknown one.
//  16 NewFromUnicodePath(path text, style, resolve links, out file path): a new object naming the path as given;
//     style must be kAIPOSIXPathStyle and resolve links 0 (kBadParameterErr otherwise, or for an empty text).
//  24 GetFullPath(file path, display form, out text): a new host string (destroy it with
//     AIUnicodeStringSuite::Destroy) holding the full POSIX path; display form must be 0.
struct AIFilePathSuite {
  AIReservedOperation Reserved1[1];
  ASErr (*Release)(AIFilePathRef inPath);
  AIReservedOperation Reserved3To15[13];
  ASErr (*NewFromUnicodePath)(AIUnicodeStringRef inPathText, std::int32_t inStyle, std::int32_t inResolveLinks,
                              AIFilePathRef* outPath);
  AIReservedOperation Reserved17To23[7];
  ASErr (*GetFullPath)(AIFilePathRef inPath, std::int32_t inDisplayForm, AIUnicodeStringRef* outText);
};
AI_SUITE_OPERATION(AIFilePathSuite, Release, 2);
AI_SUITE_OPERATION(AIFilePathSuite, NewFromUnicodePath, 16);
AI_SUITE_OPERATION(AIFilePathSuite, GetFullPath, 24);
