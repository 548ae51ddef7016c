// The user's preferred languages, the preference "AppleLanguages", taken from the locale environment.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace standin {

// The user's languages in order: the entries of LANGUAGE (a colon list), else the first set one of LC_ALL,
// LC_MESSAGES, LANG; each without its codeset (".UTF-8") and modifier ("@euro"), '_' turned into '-', and
// "C" and "POSIX" left out ("fr_CA.UTF-8" reads "fr-CA"). False, with outLanguages empty, when no language
// is found: the preference is missing.
bool CopyAppleLanguages(std::vector<std::string>& outLanguages);

// Test setting: the list CopyAppleLanguages gives from now on (an empty optional: the preference is missing);
// ClearAppleLanguagesForTesting goes back to the environment.
void SetAppleLanguagesForTesting(std::optional<std::vector<std::string>> inLanguages);
void ClearAppleLanguagesForTesting();

}  // namespace standin
