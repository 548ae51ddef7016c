// "SP Blocks Suite" version 2: host memory blocks; the host also hands out blocks of its own (converted text).
#pragma once

#include "illustrator/HostTypes.h"

constexpr char kSPBlocksSuite[] = "SP Blocks Suite";
constexpr std::int32_t kSPBlocksSuiteVersion = 2;

// Operations:
//   1 AllocateBlock(size, out block): a block of at least that many bytes; kOutOfMemoryErr (out null) when
//     there is no memory.
//   2 FreeBlock(block): frees a block of the host's; kBadParameterErr for a pointer the host did not hand out
//     or has freed already (nothing is freed then).
struct SPBlocksSuite {
  ASErr (*AllocateBlock)(std::size_t inSize, void** outBlock);
  ASErr (*FreeBlock)(void* inBlock);
};
AI_SUITE_OPERATION(SPBlocksSuite, AllocateBlock, 1);
AI_SUITE_OPERATION(SPBlocksSuite, FreeBlock, 2);
