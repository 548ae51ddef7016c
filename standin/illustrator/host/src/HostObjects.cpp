// The objects handed out to plug-ins.
#include "aihost/HostObjects.h"

#include <utility>

namespace aihost {

HostObjects::HostObjects() = default;
HostObjects::~HostObjects() = default;

// A zero-size request still gets one byte, so every block has its own address to serve as its key
// in mBlocks. mBlocks owns the memory and the caller only gets the address. mBlocksMade only ever
// grows, so it counts blocks that were freed as well.
void* HostObjects::AllocateBlock(std::size_t inSize) {
  auto block = std::make_unique<unsigned char[]>(inSize == 0 ? 1 : inSize);
  void* address = block.get();
  mBlocks.emplace(address, std::move(block));
  ++mBlocksMade;
  return address;
}

// Gives false for an address that was never handed out or was already freed, so freeing the same
// block twice touches nothing.
bool HostObjects::FreeBlock(void* inBlock) { return mBlocks.erase(inBlock) != 0; }

// The returned ref is the handle that FindString and DestroyString take later.
AIUnicodeStringRef HostObjects::NewString(std::u16string inText) {
  return mStrings.Add(std::make_unique<std::u16string>(std::move(inText)));
}

const std::u16string* HostObjects::FindString(AIUnicodeStringRef inString) const { return mStrings.Find(inString); }

bool HostObjects::DestroyString(AIUnicodeStringRef inString) { return mStrings.Remove(inString); }

AIFilePathRef HostObjects::NewFilePath(std::string inPath) {
  return mFilePaths.Add(std::make_unique<std::string>(std::move(inPath)));
}

const std::string* HostObjects::FindFilePath(AIFilePathRef inPath) const { return mFilePaths.Find(inPath); }

bool HostObjects::ReleaseFilePath(AIFilePathRef inPath) { return mFilePaths.Remove(inPath); }

AIActionParamValueRef HostObjects::NewParameterBlock() {
  return mParameterBlocks.Add(std::make_unique<ParameterBlock>());
}

ParameterBlock* HostObjects::FindParameterBlock(AIActionParamValueRef inBlock) const {
  return mParameterBlocks.Find(inBlock);
}

bool HostObjects::DeleteParameterBlock(AIActionParamValueRef inBlock) { return mParameterBlocks.Remove(inBlock); }

SPAccessRef HostObjects::NewAccess(SPPluginRef inPlugin) {
  return mAccesses.Add(std::make_unique<Access>(Access{inPlugin}));
}

bool HostObjects::ReleaseAccess(SPAccessRef inAccess) { return mAccesses.Remove(inAccess); }

// Walks every live access and counts the ones opened for inPlugin; released accesses are no longer
// in mAccesses and don't count.
std::size_t HostObjects::AccessCount(SPPluginRef inPlugin) const {
  std::size_t count = 0;
  mAccesses.ForEach([&](const Access& inAccess) { count += inAccess.mPlugin == inPlugin ? 1 : 0; });
  return count;
}

// Reports the same five kinds, in the same order, as Made, so the two can be compared field by
// field. The block count is the size of mBlocks at this moment.
ObjectCounts HostObjects::Live() const {
  return {mBlocks.size(), mStrings.Live(), mFilePaths.Live(), mParameterBlocks.Live(), mAccesses.Live()};
}

// For blocks this is mBlocksMade, which freeing never lowers.
ObjectCounts HostObjects::Made() const {
  return {mBlocksMade, mStrings.Made(), mFilePaths.Made(), mParameterBlocks.Made(), mAccesses.Made()};
}

}  // namespace aihost
