// "SP Blocks Suite": host memory blocks.
#include "SuiteTables.h"

#include "HostCall.h"

namespace aihost {

namespace {

// The out pointer is nulled before allocating, so if the allocation throws std::bad_alloc,
// HostCall returns kOutOfMemoryErr and the caller sees null.
ASErr AllocateBlock(std::size_t inSize, void** outBlock) {
  return HostCall(kSPBlocksSuite, 1, [&](IllustratorHost& host) {
    *Required(outBlock, "the block") = nullptr;
    *outBlock = host.Objects().AllocateBlock(inSize);
    return kNoErr;
  });
}

ASErr FreeBlock(void* inBlock) {
  return HostCall(kSPBlocksSuite, 2, [&](IllustratorHost& host) {
    // Only blocks from this store can be freed, including those that ConvertToEncoding returns;
    // any other pointer gives kBadParameterErr.
    if (!host.Objects().FreeBlock(inBlock))
      throw HostFailure(kBadParameterErr, "FreeBlock: not a live block of this host");
    return kNoErr;
  });
}

}  // namespace

const SPBlocksSuite& BlocksSuiteTable() {
  static const SPBlocksSuite table{&AllocateBlock, &FreeBlock};
  return table;
}

}  // namespace aihost
