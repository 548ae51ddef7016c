// Keeping the module that holds the framework's code loaded for the rest of the process.
#include <dlfcn.h>

#include "core/GPlatform.h"

bool GPlatform::KeepModuleLoaded() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&GPlatform::KeepModuleLoaded), &info) == 0 || info.dli_fname == nullptr)
    return false;
  // Only a module already loaded is found (the main program is not, by its file name); the open marks it never to be
  // unloaded, and its reference is kept for good.
  return dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}
