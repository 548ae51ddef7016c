// The exception context and autorelease pool around one platform file system operation, and the absolute-path
// test of GFileSystem's checks.
#pragma once

#include "core/GExceptionContext.h"
#include "core/GPathName.h"
#include "platform/PMacFileSystem.h"

namespace gfilesystem {

// The exception context naming the path and an autorelease pool, for one platform operation. The path must
// outlive the scope.
class PlatformScope {
public:
  explicit PlatformScope(const GPathName& inPath) : mContext(inPath) { PMacFileSystem::PushAutoreleasePool(); }
  ~PlatformScope() { PMacFileSystem::PopAutoreleasePool(); }
  PlatformScope(const PlatformScope&) = delete;
  PlatformScope& operator=(const PlatformScope&) = delete;

private:
  GExceptionContextScope mContext;
};

// Whether the path is neither empty nor relative.
inline bool IsAbsolute(const GPathName& inPath) {
  return !inPath.IsEmpty() && PMachOPathNameImp::GetRootLength(inPath.GetPathString()) > 0;
}

}  // namespace gfilesystem
