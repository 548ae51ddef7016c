// Fuzz target: a preferences file of the plug-in's kind as anybody may have left it, loaded by its module, changed
// and saved. A file the load read whole is replaced by what was read and the change, with no copy beside it; a file
// it did not read whole is kept byte for byte as "<name>.unread" beside the new one; the saved file reads whole,
// and no temporary file stays.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/GConsumeError.h"
#include "core/GDictBufferReader.h"
#include "core/GException.h"
#include "core/GMacRomanEncoding.h"
#include "core/GPathName.h"
#include "core/GPrefFileModule.h"
#include "core/GString.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"

namespace {

// The file read as the module reads it: its sections and whether it read whole.
bool ReadFile(const std::string& inPath, GEncoding* inEncoding, fuzz::Sections& outSections) {
  GDictBufferReader<GBuffer, GString> reader(outSections);
  reader.ParseFile(GPathName(inPath.c_str()), inEncoding);
  return reader.IsWhole();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  fuzz::StartFramework();
  fuzz::InputReader input(inData, inSize);
  GEncoding* const encodings[] = {GUnicodeEncoding::GetInstance(), GUTF8Encoding::GetInstance(),
                                  GMacRomanEncoding::GetInstance()};
  GEncoding* encoding = encodings[input.Byte() % 3];
  const GBuffer bytes = input.Rest();
  const std::string folder = fuzz::ScratchFolder() + "/prefs";
  fuzz::EmptyFolder(folder);
  const std::string path = folder + "/Fuzz.prefs";
  const std::string original(reinterpret_cast<const char*>(bytes.mData), bytes.IsEmpty() ? 0 : bytes.mLength);
  fuzz::WriteScratchFile("prefs/Fuzz.prefs", bytes.mData, static_cast<size_t>(bytes.mLength));
  GConsumeError("a numbered error is this input's sound rejection", [&] {
    fuzz::Sections read;
    const bool whole = ReadFile(path, encoding, read);
    GPrefFileModule module(GPathName(path.c_str()), encoding);
    const GBuffer section("Fuzz target");
    const GBuffer key("changed");
    const GString value("by the target");
    module.SetValue(section, key, value);
    module.Flush();

    std::vector<std::string> items = fuzz::ItemsBelow(folder);
    const bool kept = fuzz::ReadScratchFile(path + ".unread") == original;
    fuzz::Require(items.size() == (whole ? 1u : 2u), "the save leaves the file and, when not read whole, its copy");
    fuzz::Require(whole || kept, "a file not read whole is kept byte for byte");

    fuzz::Sections back;
    fuzz::Require(ReadFile(path, encoding, back), "the saved file reads whole");
    fuzz::Sections expected = read;
    i32 slot;
    if (expected.Find(section, slot) < 0) {
      expected.Insert(section, fuzz::Dictionary());
      expected.Find(section, slot);
    }
    expected.ValueAt(slot).Insert(key, value);
    fuzz::RequireSame(fuzz::CompareSections(expected, back), "the saved file holds what was read and the change");
  });
  return 0;
}
