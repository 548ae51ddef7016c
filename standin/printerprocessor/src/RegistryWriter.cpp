// How the stand-in Printer Processor writes the Sendricor registry into its preferences file.
#include "RegistryWriter.h"

#include "core/GDictText.h"
#include "core/GHashMap.h"
#include "core/GPathName.h"
#include "core/GPrefSharedFileModule.h"
#include "core/GString.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"
#include "pplink/GPPRegistry.h"

namespace ppstandin {

namespace {

// Wraps the string's bytes without a terminator; identifiers and keys passed the printable-ASCII
// check, so these bytes are their text.
GBuffer Bytes(const std::string& inText) { return GBuffer(inText.data(), static_cast<i32>(inText.size())); }

}  // namespace

void RegistryWriter::Write(const std::vector<RegistryEntry>& inEntries) {
  GPathName path;
  // Makes the registry folder where needed and fills path with the registry file's place.
  GPPRegistry::PrepareFolder(true, path);
  GPrefSharedFileModule module(path, GUnicodeEncoding::GetInstance());
  // All entries are set inside one Update, so they reach the file together under a single lock.
  module.Update([&] {
    for (const RegistryEntry& entry : inEntries) {
      GHashMap<GBuffer, GString> fields;
      for (const auto& [key, value] : entry.mFields)
        fields.Insert(Bytes(key), GString(Bytes(value), GUTF8Encoding::GetInstance(), true));
      GString text;
      GDictText::WriteToString(fields, text);
      // An identifier already in the section gets its value replaced.
      module.SetValue(GBuffer(GPPRegistry::kSectionName), Bytes(entry.mID), text);
    }
    return true;
  });
}

}  // namespace ppstandin
