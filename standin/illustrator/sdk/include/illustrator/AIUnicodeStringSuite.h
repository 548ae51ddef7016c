// "AI Unicode String Suite" version 1009: host Unicode strings and their conversion to bytes.
#pragma once

#include "illustrator/HostTypes.h"

constexpr char kAIUnicodeStringSuite[] = "AI Unicode String Suite";
constexpr std::int32_t kAIUnicodeStringSuiteVersion = 1009;

// The one byte encoding this host converts: UTF-8.
constexpr std::int32_t kAIUTF8CharacterEncoding = 1;

// Operations:
//   1 Initialize(bytes, length, encoding, out string): a new string from bytes in the encoding; kBadParameterErr
//     (out null) for another encoding or bytes that are not valid in it (bad UTF-8, surrogates, overlong forms).
//   2 Destroy(string): destroys a string made by the host for the caller (by 1 or by another suite).
//  38 ConvertToEncoding(string, encoding, out block, out length): the text as bytes in the encoding, in a new host
//     block (free it with SPBlocksSuite::FreeBlock); the length leaves out the NUL that follows the bytes.
struct AIUnicodeStringSuite {
  ASErr (*Initialize)(const char* inBytes, std::size_t inLength, std::int32_t inEncoding,
                      AIUnicodeStringRef* outString);
  ASErr (*Destroy)(AIUnicodeStringRef inString);
  AIReservedOperation Reserved3To37[35];
  ASErr (*ConvertToEncoding)(AIUnicodeStringRef inString, std::int32_t inEncoding, char** outBlock,
                             std::size_t* outLength);
};
AI_SUITE_OPERATION(AIUnicodeStringSuite, Initialize, 1);
AI_SUITE_OPERATION(AIUnicodeStringSuite, Destroy, 2);
AI_SUITE_OPERATION(AIUnicodeStringSuite, ConvertToEncoding, 38);
