// The preferred languages from the locale environment, with a test setting.
#include "standin/AppleLanguages.h"

#include <cstdlib>
#include <mutex>

namespace standin {
namespace {

std::mutex sMutex;
// sIsSet tells a test setting apart from no setting; once it is set, an empty sSet means there are
// no languages at all.
bool sIsSet = false;
std::optional<std::vector<std::string>> sSet;

// "fr_CA.UTF-8@euro" gives "fr-CA"; "C" and "POSIX" give the empty text.
std::string LanguageOf(const std::string& inLocale) {
  std::string language = inLocale.substr(0, inLocale.find_first_of(".@"));
  if (language == "C" || language == "POSIX")
    return std::string();
  for (char& c : language)
    if (c == '_')
      c = '-';
  return language;
}

void AddLanguage(const std::string& inLocale, std::vector<std::string>& ioLanguages) {
  std::string language = LanguageOf(inLocale);
  if (!language.empty())
    ioLanguages.push_back(language);
}

}  // namespace

bool CopyAppleLanguages(std::vector<std::string>& outLanguages) {
  outLanguages.clear();
  {
    std::lock_guard<std::mutex> lock(sMutex);
    if (sIsSet) {
      if (sSet)
        outLanguages = *sSet;
      // With a test setting in place, the environment is never read.
      return sSet.has_value();
    }
  }
  if (const char* list = std::getenv("LANGUAGE")) {
    std::string text(list);
    // Splits LANGUAGE on ':'. Because begin may equal the size, a trailing empty piece is seen and
    // dropped: "fr:de" gives "fr" and "de", and "fr::" gives only "fr".
    for (size_t begin = 0; begin <= text.size();) {
      size_t end = text.find(':', begin);
      if (end == std::string::npos)
        end = text.size();
      AddLanguage(text.substr(begin, end - begin), outLanguages);
      begin = end + 1;
    }
  }
  if (outLanguages.empty()) {
    // Used only when LANGUAGE gives nothing. The first of these variables that is set and
    // non-empty is taken, even if it names "C" and so adds nothing.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(name);
      if (value != nullptr && *value != '\0') {
        AddLanguage(value, outLanguages);
        break;
      }
    }
  }
  return !outLanguages.empty();
}

void SetAppleLanguagesForTesting(std::optional<std::vector<std::string>> inLanguages) {
  std::lock_guard<std::mutex> lock(sMutex);
  sIsSet = true;
  sSet = std::move(inLanguages);
}

void ClearAppleLanguagesForTesting() {
  std::lock_guard<std::mutex> lock(sMutex);
  sIsSet = false;
  sSet.reset();
}

}  // namespace standin
