// Every object the host hands out to plug-ins: memory blocks, Unicode strings, file path objects, action
// parameter blocks and access references, each counted so that what a plug-in leaves behind shows.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "aihost/HandleTable.h"
#include "aihost/ParameterBlock.h"
#include "illustrator/HostTypes.h"

namespace aihost {

// What is live, by kind.
struct ObjectCounts {
  std::size_t mBlocks = 0;
  std::size_t mUnicodeStrings = 0;
  std::size_t mFilePaths = 0;
  std::size_t mParameterBlocks = 0;
  std::size_t mAccessReferences = 0;

  bool IsZero() const {
    return mBlocks == 0 && mUnicodeStrings == 0 && mFilePaths == 0 && mParameterBlocks == 0 && mAccessReferences == 0;
  }
};

// Owns the objects; a reference that comes back is checked before use (Find* gives null, Remove* false, for one
// this host did not hand out or has taken back). Main thread only.
class HostObjects {
public:
  HostObjects();
  ~HostObjects();
  HostObjects(const HostObjects&) = delete;
  HostObjects& operator=(const HostObjects&) = delete;

  // A zeroed block of at least one byte; std::bad_alloc when there is no memory.
  void* AllocateBlock(std::size_t inSize);
  bool FreeBlock(void* inBlock);

  AIUnicodeStringRef NewString(std::u16string inText);
  const std::u16string* FindString(AIUnicodeStringRef inString) const;
  bool DestroyString(AIUnicodeStringRef inString);

  // A file path object holds the path as UTF-8 text.
  AIFilePathRef NewFilePath(std::string inPath);
  const std::string* FindFilePath(AIFilePathRef inPath) const;
  bool ReleaseFilePath(AIFilePathRef inPath);

  AIActionParamValueRef NewParameterBlock();
  ParameterBlock* FindParameterBlock(AIActionParamValueRef inBlock) const;
  bool DeleteParameterBlock(AIActionParamValueRef inBlock);

  SPAccessRef NewAccess(SPPluginRef inPlugin);
  bool ReleaseAccess(SPAccessRef inAccess);
  // The access references held on a plug-in.
  std::size_t AccessCount(SPPluginRef inPlugin) const;

  ObjectCounts Live() const;
  // How many of each kind were ever made.
  ObjectCounts Made() const;

private:
  struct Access {
    SPPluginRef mPlugin;
  };

  std::unordered_map<void*, std::unique_ptr<unsigned char[]>> mBlocks;
  std::size_t mBlocksMade = 0;
  HandleTable<std::u16string, AIUnicodeStringRef> mStrings;
  HandleTable<std::string, AIFilePathRef> mFilePaths;
  HandleTable<ParameterBlock, AIActionParamValueRef> mParameterBlocks;
  HandleTable<Access, SPAccessRef> mAccesses;
};

}  // namespace aihost
