// Localisations of bundles and their strings tables.
#include "cocoa/LocalizedStrings.h"

#include <dlfcn.h>
#include <link.h>

#include <plist/plist.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <mutex>

#include "cocoa/StringsFile.h"
#include "standin/AppleLanguages.h"
#include "standin/FileText.h"

namespace cocoa {
namespace {

namespace fs = std::filesystem;

// Guards sTables.
std::mutex sMutex;
// A strings file is read once. A missing file is cached as an empty table and is never read again.
std::map<std::string, std::map<std::string, std::string>> sTables;  // by the file's path

bool HasLocalization(const std::string& inBundlePath, const std::string& inName) {
  std::error_code error;
  // A localisation is a folder "<name>.lproj" under Contents/Resources; inBundlePath is used as a
  // path of this machine as given.
  return !inName.empty() && fs::is_directory(inBundlePath + "/Contents/Resources/" + inName + ".lproj", error);
}

// The names a bundle's localisation may have for one preferred language, best first.
std::vector<std::string> CandidatesFor(const std::string& inLanguage) {
  std::vector<std::string> tags;
  std::string tag;
  // The "-" added at the end flushes the last tag. Empty pieces from doubled separators are
  // dropped, so "zh_Hant-TW" gives zh, Hant and TW.
  for (char c : inLanguage + "-") {
    if (c == '-' || c == '_') {
      if (!tag.empty())
        tags.push_back(tag);
      tag.clear();
      continue;
    }
    tag += c;
  }
  if (tags.empty())
    return {};
  std::string language = tags[0];
  for (char& c : language)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string script;
  std::string region;
  for (size_t i = 1; i < tags.size(); ++i) {
    std::string part = tags[i];
    // A four-letter tag becomes the script, title-cased, while none is set. Any other tag, or a
    // second four-letter tag, becomes the region, uppercased, while none is set. Later tags are
    // ignored.
    if (part.size() == 4 && script.empty()) {
      for (size_t j = 0; j < part.size(); ++j)
        part[j] = static_cast<char>(j == 0 ? std::toupper(static_cast<unsigned char>(part[j]))
                                           : std::tolower(static_cast<unsigned char>(part[j])));
      script = part;
    } else if (region.empty()) {
      for (char& c : part)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      region = part;
    }
  }
  // Chinese without a script takes one from the region: TW, HK or MO give Hant, and any other
  // region, or none, gives Hans.
  if (language == "zh" && script.empty())
    script = region == "TW" || region == "HK" || region == "MO" ? "Hant" : "Hans";
  // For example, "zh_TW" yields "zh_TW", "zh-Hant-TW", "zh-Hant" and "zh", while "pt-br" yields
  // "pt-br", "pt-BR" and "pt". A bare "en" appears twice, which does no harm.
  std::vector<std::string> candidates{inLanguage};
  if (!region.empty())
    candidates.push_back(language + "-" + (script.empty() ? region : script + "-" + region));
  if (!script.empty())
    candidates.push_back(language + "-" + script);
  candidates.push_back(language);
  return candidates;
}

}  // namespace

std::string BundleInfoString(const std::string& inBundlePath, const std::string& inKey) {
  std::string text;
  // Every failure gives an empty text: an unreadable file, an unparsable plist, a top that is not
  // a dictionary, or a key that is missing or not a string.
  if (!standin::ReadFileText(inBundlePath + "/Contents/Info.plist", text))
    return std::string();
  plist_t root = nullptr;
  plist_from_memory(text.data(), static_cast<uint32_t>(text.size()), &root);
  if (root == nullptr)
    return std::string();
  std::string value;
  plist_t node = plist_get_node_type(root) == PLIST_DICT ? plist_dict_get_item(root, inKey.c_str()) : nullptr;
  if (node != nullptr && plist_get_node_type(node) == PLIST_STRING) {
    // Taken with the length the library gives: a text may hold U+0000.
    uint64_t length = 0;
    const char* string = plist_get_string_ptr(node, &length);
    if (string != nullptr)
      value.assign(string, static_cast<size_t>(length));
  }
  // The tree is freed only after the text is copied, because the string pointer belongs to it.
  plist_free(root);
  return value;
}

std::string BundlePathForAddress(const void* inAddress) {
  Dl_info info{};
  link_map* map = nullptr;
  // With RTLD_DL_LINKMAP, dladdr1 also gives the link map of the module holding the address. A
  // failure or a missing file name gives an empty path.
  if (dladdr1(inAddress, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || info.dli_fname == nullptr)
    return std::string();
  // The program itself is named by how it was started (a bare name when found through PATH): its file is asked of
  // the kernel instead.
  const bool program = map != nullptr && map->l_name != nullptr && map->l_name[0] == '\0';
  std::error_code error;
  // A shared object's loaded name is made absolute with links resolved; on any error the raw name
  // is used.
  fs::path module = program ? fs::read_symlink("/proc/self/exe", error) : fs::weakly_canonical(info.dli_fname, error);
  if (error)
    module = info.dli_fname;
  const fs::path folder = module.parent_path();
  // A module in Contents/MacOS gives the bundle two levels up, so "/x/A.bundle/Contents/MacOS/a"
  // gives "/x/A.bundle". Any other module gives its own folder.
  if (folder.filename() == "MacOS" && folder.parent_path().filename() == "Contents")
    return folder.parent_path().parent_path().string();
  return folder.string();
}

std::string PreferredLocalization(const std::string& inBundlePath) {
  std::vector<std::string> languages;
  standin::CopyAppleLanguages(languages);
  // Languages are tried in order, and the first language with any existing candidate wins. Only
  // after that comes the development region, defaulting to "en"; if neither exists the result is
  // empty.
  for (const std::string& language : languages)
    for (const std::string& candidate : CandidatesFor(language))
      if (HasLocalization(inBundlePath, candidate))
        return candidate;
  std::string region = BundleInfoString(inBundlePath, "CFBundleDevelopmentRegion");
  if (region.empty())
    region = "en";
  return HasLocalization(inBundlePath, region) ? region : std::string();
}

std::string LocalizedStringForKey(const std::string& inBundlePath, const std::string& inKey) {
  const std::string localization = PreferredLocalization(inBundlePath);
  // Without a localisation, the key itself is the text.
  if (localization.empty())
    return inKey;
  const std::string path = inBundlePath + "/Contents/Resources/" + localization + ".lproj/Localizable.strings";
  // The lock is held across reading and parsing, so concurrent callers parse each file once.
  std::lock_guard<std::mutex> lock(sMutex);
  auto table = sTables.find(path);
  if (table == sTables.end()) {
    std::string text;
    std::map<std::string, std::string> entries;
    if (standin::ReadFileText(path, text))
      ParseStringsTable(text, entries);
    table = sTables.emplace(path, std::move(entries)).first;
  }
  const auto found = table->second.find(inKey);
  return found == table->second.end() ? inKey : found->second;
}

// A given list, even an empty one, is set; no list clears what was set.
void SetPreferredLanguages(const std::optional<std::vector<std::string>>& inLanguages) {
  if (inLanguages)
    standin::SetAppleLanguagesForTesting(inLanguages);
  else
    standin::ClearAppleLanguagesForTesting();
}

}  // namespace cocoa
