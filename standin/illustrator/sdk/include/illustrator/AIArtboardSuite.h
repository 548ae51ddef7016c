// "AI Artboard Suite" version 1: the artboards of the current document, which its PDF gets as pages.
#pragma once

#include "illustrator/HostTypes.h"

constexpr char kAIArtboardSuite[] = "AI Artboard Suite";
constexpr std::int32_t kAIArtboardSuiteVersion = 1;

// Operations:
//   1 GetArtboardCount(out count): how many artboards the current document has (its pages are numbered from 1 to
//     that count); kNoDocumentErr when no document is open.
struct AIArtboardSuite {
  ASErr (*GetArtboardCount)(std::int32_t* outCount);
};
AI_SUITE_OPERATION(AIArtboardSuite, GetArtboardCount, 1);
