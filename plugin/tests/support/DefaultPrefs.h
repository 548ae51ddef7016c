// The plug-in's preferences module at the default level, for the tests of what reads and writes it.
#pragma once

#include <string>

#include "core/GBuffer.h"
#include "core/GString.h"

class GPrefModule;

namespace plugintest {

// Empties the preferences registry and registers a fresh module at the default level (-3): a memory module, or
// with inFile a file module on that path (loaded when it exists). The destructor empties the registry again,
// flushing what it holds. Registering another module at a level is the test's own business.
class DefaultPrefs {
public:
  DefaultPrefs();
  explicit DefaultPrefs(const std::string& inFile);
  ~DefaultPrefs();
  DefaultPrefs(const DefaultPrefs&) = delete;
  DefaultPrefs& operator=(const DefaultPrefs&) = delete;

  GPrefModule& Module() const { return *mModule; }
  // Whether the module has the key, and its value as UTF-8.
  bool Has(const char* inSection, const char* inKey) const;
  std::string Value(const char* inSection, const char* inKey) const;
  void Set(const char* inSection, const char* inKey, const std::string& inUTF8Value) const;

private:
  GPrefModule* mModule;
};

// A framework text of UTF-8 bytes and its bytes as a buffer (a section name, a key).
GString Text(const std::string& inUTF8);
GBuffer Bytes(const std::string& inBytes);

}  // namespace plugintest
