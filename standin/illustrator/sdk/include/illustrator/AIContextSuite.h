// "AI Context Suite" version 1010: the host application's context.
#pragma once

#include "illustrator/HostTypes.h"

constexpr char kAIContextSuite[] = "AI Context Suite";
constexpr std::int32_t kAIContextSuiteVersion = 1010;

// Operations:
//   1 GetPlatformAppWindow(out window): the host application's main window (never null while the host runs).
struct AIContextSuite {
  ASErr (*GetPlatformAppWindow)(AIWindowRef* outWindow);
};
AI_SUITE_OPERATION(AIContextSuite, GetPlatformAppWindow, 1);
