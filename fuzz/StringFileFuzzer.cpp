// Fuzz target: a localised string file, parsed as the first use of a language parses it, then dumped as string
// files and those read back: every text of a language named in ASCII without a separator (as the names of the files
// that carry a language are) comes back in its language under its id (its line ends as one CR), in the encoding its
// file names.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "core/GConsumeError.h"
#include "core/GException.h"
#include "core/GPathName.h"
#include "core/GPlatformEncoding.h"
#include "core/GString.h"
#include "core/GStringFileReader.h"
#include "core/GStringTables.h"
#include "core/GUnicodeEncoding.h"

namespace {

using Texts = std::map<std::u16string, std::map<u32, std::pair<std::u16string, GEncoding*>>>;

// The string file reader that also notes the languages of its blocks.
class NotingReader : public GStringFileReader {
public:
  NotingReader(const GPathName& inFile, Texts& ioLanguages) : GStringFileReader(inFile), mLanguages(ioLanguages) {}
  void OnBeginTable() override {
    GStringFileReader::OnBeginTable();
    mLanguages[fuzz::Units(mLanguage)];
  }

private:
  Texts& mLanguages;
};

// Every text of the languages noted, as the tables hold them; inAsReadBack gives each text as a dump reads back.
void TakeTexts(Texts& ioTexts, bool inAsReadBack) {
  for (auto& [language, texts] : ioTexts) {
    const GStringTable* table = GStringTables::GetOrCreateTable(GString(reinterpret_cast<const char*>(language.data()),
                                                                        static_cast<i32>(2 * language.size()),
                                                                        GUnicodeEncoding::GetInstance(), true));
    for (i32 slot = 0; slot < table->mCapacity; ++slot) {
      if (!table->IsUsed(slot))
        continue;
      const GStringTableEntry& entry = table->ValueAt(slot);
      GEncoding* encoding = entry.mEncoding;
      // Shift-JIS texts are dumped in UTF-16.
      if (inAsReadBack && encoding != nullptr && encoding == GPlatformEncoding::GetShiftJISEncoding())
        encoding = GUnicodeEncoding::GetInstance();
      texts[table->KeyAt(slot)] = {inAsReadBack ? fuzz::AsReadBack(entry.mText) : fuzz::Units(entry.mText), encoding};
    }
  }
}

// A language that string files can carry: a word of printable ASCII, without a separator (the dump leaves out a
// language whose files it would have to name in another folder).
bool IsLanguageName(const std::u16string& inLanguage) {
  bool name = !inLanguage.empty();
  for (const char16_t unit : inLanguage)
    name = name && unit > 0x20 && unit < 0x7F && unit != u'/';
  return name;
}

// Fresh tables, nothing read yet.
void FreshTables() {
  GStringTables::Terminate();
  GStringTables::Initialize();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  fuzz::StartFramework();
  const std::string path = fuzz::WriteScratchFile("CSP_fuzz.lng", inData, inSize);
  // The dump goes a few folders down, so that a file it put beside or above its folder would be seen.
  const std::string dump = fuzz::ScratchFolder() + "/run/of/the/dump";
  GConsumeError("a numbered error is this input's sound rejection", [&] {
    fuzz::EmptyFolder(dump);
    FreshTables();
    Texts read;
    NotingReader(GPathName(path.c_str()), read).Parse();
    TakeTexts(read, true);
    std::vector<std::string> before = fuzz::ItemsBelow(fuzz::ScratchFolder());
    std::sort(before.begin(), before.end());
    GStringTables::WriteStringFiles(GPathName(dump.c_str()));
    std::vector<std::string> outside;
    for (const std::string& item : fuzz::ItemsBelow(fuzz::ScratchFolder())) {
      if (item.compare(0, dump.size() + 1, dump + "/") != 0)
        outside.push_back(item);
    }
    std::sort(outside.begin(), outside.end());
    fuzz::Require(outside == before, "the dump writes nothing outside its folder");

    FreshTables();
    Texts back;
    for (const std::string& file : fuzz::ItemsBelow(dump))
      NotingReader(GPathName(file.c_str()), back).Parse();
    for (const auto& language : read)
      back[language.first];
    TakeTexts(back, false);
    for (const auto& [language, texts] : read) {
      if (!IsLanguageName(language))
        continue;
      for (const auto& [id, text] : texts) {
        const auto found = back[language].find(id);
        fuzz::Require(found != back[language].end(), "a dumped text is read back under its id");
        fuzz::Require(found->second.first == text.first, "a dumped text is read back as it was read");
        fuzz::Require(found->second.second == text.second, "a dumped text is read back in its encoding");
      }
    }
  });
  FreshTables();
  return 0;
}
