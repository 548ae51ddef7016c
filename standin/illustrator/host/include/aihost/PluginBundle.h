// A plug-in bundle loaded into the host: "<Name>.aip/Contents/MacOS/<Name>.so", with PluginMain its entry.
#pragma once

#include <string>

#include "illustrator/PluginEntry.h"

namespace aihost {

// Loads the bundle's library with dlopen (RTLD_NOW | RTLD_LOCAL) and finds PluginMain; unloads it when it goes.
// Owns the library; not copyable.
class PluginBundle {
public:
  // A bundle path without its library, a library that cannot be loaded, or one without PluginMain throws
  // HostFailure kCantAcquireErr with the path and the loader's reason.
  explicit PluginBundle(const std::string& inBundlePath);
  ~PluginBundle();
  PluginBundle(const PluginBundle&) = delete;
  PluginBundle& operator=(const PluginBundle&) = delete;

  // The bundle's name: its folder name without ".aip".
  const std::string& Name() const { return mName; }
  const std::string& LibraryPath() const { return mLibraryPath; }
  PluginMainProc Entry() const { return mEntry; }

  // The library path of a bundle: <bundle>/Contents/MacOS/<name>.so.
  static std::string LibraryPathOf(const std::string& inBundlePath);

private:
  std::string mName;
  std::string mLibraryPath;
  void* mLibrary = nullptr;
  PluginMainProc mEntry = nullptr;
};

}  // namespace aihost
