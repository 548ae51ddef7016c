// "AI Document Suite" version 1019: the current document.
#pragma once

#include "illustrator/HostTypes.h"

constexpr char kAIDocumentSuite[] = "AI Document Suite";
constexpr std::int32_t kAIDocumentSuiteVersion = 1019;

// Ruler unit codes. A document may carry a code outside this list.
constexpr std::int16_t kAIInchesUnits = 1;
constexpr std::int16_t kAICentimetersUnits = 2;
constexpr std::int16_t kAIPointsUnits = 3;
constexpr std::int16_t kAIPicasUnits = 4;
constexpr std::int16_t kAIMillimetersUnits = 5;

// Operations:
//   1 GetDocumentFilePath(out file path): a new file path object naming the current document's file (release it
//     with AIFilePathSuite::Release); kNoDocumentErr when no document is open.
//   6 GetDocumentRulerUnits(out code): the current document's ruler unit code; kNoDocumentErr when none is open.
struct AIDocumentSuite {
  ASErr (*GetDocumentFilePath)(AIFilePathRef* outPath);
  AIReservedOperation Reserved2To5[4];
  ASErr (*GetDocumentRulerUnits)(std::int16_t* outUnits);
};
AI_SUITE_OPERATION(AIDocumentSuite, GetDocumentFilePath, 1);
AI_SUITE_OPERATION(AIDocumentSuite, GetDocumentRulerUnits, 6);
