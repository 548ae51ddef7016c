// "AI Folders Suite" version 1005: the host's folders. This interface uses none of its operations; a plug-in
// only checks that the suite can be acquired.
#pragma once

#include "illustrator/HostTypes.h"

constexpr char kAIFoldersSuite[] = "AI Folders Suite";
constexpr std::int32_t kAIFoldersSuiteVersion = 1005;

struct AIFoldersSuite {
  AIReservedOperation Reserved1[1];
};
