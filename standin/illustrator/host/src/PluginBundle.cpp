// Loading a plug-in bundle's library.
#include "aihost/PluginBundle.h"

#include <filesystem>

#include <dlfcn.h>

#include "aihost/HostFailure.h"

namespace aihost {

namespace {

// A path ending in a slash has no filename, so its parent's name is used: "/x/Foo.aip/" gives
// "Foo". The ".aip" ending is cut only when something comes before it.
std::string BundleName(const std::string& inBundlePath) {
  std::filesystem::path path(inBundlePath);
  if (!path.has_filename())
    path = path.parent_path();
  std::string name = path.filename().string();
  const std::string extension = ".aip";
  if (name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
    name.resize(name.size() - extension.size());
  return name;
}

}  // namespace

std::string PluginBundle::LibraryPathOf(const std::string& inBundlePath) {
  // For example, "/p/Foo.aip" gives "/p/Foo.aip/Contents/MacOS/Foo.so".
  return (std::filesystem::path(inBundlePath) / "Contents" / "MacOS" / (BundleName(inBundlePath) + ".so")).string();
}

PluginBundle::PluginBundle(const std::string& inBundlePath)
    : mName(BundleName(inBundlePath)), mLibraryPath(LibraryPathOf(inBundlePath)) {
  std::error_code error;
  // Checking for the file first gives a clearer message than dlopen would.
  if (!std::filesystem::is_regular_file(mLibraryPath, error))
    throw HostFailure(kCantAcquireErr, inBundlePath + ": no plug-in library " + mLibraryPath);
  // RTLD_NOW resolves every symbol at load time, so a missing one fails here; RTLD_LOCAL keeps
  // this library's symbols from being used to resolve other libraries.
  mLibrary = dlopen(mLibraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (mLibrary == nullptr)
    throw HostFailure(kCantAcquireErr, mLibraryPath + ": " + dlerror());
  mEntry = reinterpret_cast<PluginMainProc>(dlsym(mLibrary, "PluginMain"));
  if (mEntry == nullptr) {
    // The library is closed here because a throwing constructor never runs the destructor.
    dlclose(mLibrary);
    throw HostFailure(kCantAcquireErr, mLibraryPath + ": no PluginMain");
  }
}

PluginBundle::~PluginBundle() { dlclose(mLibrary); }

}  // namespace aihost
