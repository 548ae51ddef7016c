// The plug-in's preferences module at the default level, for the tests.
#include "DefaultPrefs.h"

#include "core/GPathName.h"
#include "core/GPrefFileModule.h"
#include "core/GPrefMemoryModule.h"
#include "core/GPrefs.h"
#include "core/GUTF8Text.h"
#include "core/GUnicodeEncoding.h"

namespace plugintest {

// Terminate runs before RegisterModule so that the new module is alone in the registry. mModule
// keeps its address, so Has, Value and Set go to this module directly rather than through the
// registry's levels.
DefaultPrefs::DefaultPrefs() : mModule(new GPrefMemoryModule) {
  GPrefs::Terminate();
  GPrefs::RegisterModule(GPrefs::kDefaultLevel, mModule, true);
}

// The file's path goes through GPathName, and its text is read and written with GUnicodeEncoding's
// instance.
DefaultPrefs::DefaultPrefs(const std::string& inFile)
    : mModule(new GPrefFileModule(GPathName(inFile.c_str()), GUnicodeEncoding::GetInstance())) {
  GPrefs::Terminate();
  GPrefs::RegisterModule(GPrefs::kDefaultLevel, mModule, true);
}

DefaultPrefs::~DefaultPrefs() { GPrefs::Terminate(); }

bool DefaultPrefs::Has(const char* inSection, const char* inKey) const {
  return mModule->HasKey(GBuffer(inSection), GBuffer(inKey));
}

std::string DefaultPrefs::Value(const char* inSection, const char* inKey) const {
  // The module's value is converted to UTF-8 with GUTF8Text, the conversion that Text reverses.
  return GUTF8Text::ToUtf8(mModule->GetValue(GBuffer(inSection), GBuffer(inKey)));
}

void DefaultPrefs::Set(const char* inSection, const char* inKey, const std::string& inUTF8Value) const {
  mModule->SetValue(GBuffer(inSection), GBuffer(inKey), Text(inUTF8Value));
}

GString Text(const std::string& inUTF8) { return GUTF8Text::FromUtf8(inUTF8); }

// The length is passed explicitly, so a zero byte inside inBytes counts as data rather than ending
// the buffer.
GBuffer Bytes(const std::string& inBytes) { return GBuffer(inBytes.data(), static_cast<i32>(inBytes.size())); }

}  // namespace plugintest
