// The Adobe PDF settings folder and its presets.
#include "aihost/PresetFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <unistd.h>

#include "aihost/HostFailure.h"
#include "standin/HomeFolder.h"

namespace aihost {

namespace {

constexpr char kExtension[] = ".joboptions";

// The name a preset file is listed under, or empty for a file that is no preset.
std::string ListedName(const std::filesystem::directory_entry& inEntry) {
  std::error_code error;
  if (!inEntry.is_regular_file(error))
    return {};
  const std::filesystem::path& path = inEntry.path();
  if (path.extension() != kExtension || path.stem().empty())
    return {};
  const std::string base = path.stem().string();
  const bool writable = faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
  return writable ? base : "[" + base + "]";
}

}  // namespace

std::string PresetFolder::DefaultPath() {
  // Throws when HOME is not an absolute path.
  const std::string home = standin::HomeFolder();
  if (!standin::IsAbsoluteHome(home))
    throw HostFailure(kBadParameterErr, "HOME must be an absolute path; it is \"" + home + "\"");
  return home + "/Library/Application Support/Adobe/Adobe PDF/Settings";
}

std::vector<std::string> PresetFolder::Names() const {
  std::vector<std::string> names;
  std::error_code error;
  // Through the error_code overload, a folder that is missing or can't be read gives an empty list
  // instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(mPath, error)) {
    std::string name = ListedName(entry);
    if (!name.empty())
      names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Matches against the listed name, so a read-only preset must be asked for with its brackets.
// Throws kPresetNotFoundErr both when no preset matches and when the match can't be opened for
// reading.
std::string PresetFolder::Resolve(const std::string& inName) const {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(mPath, error)) {
    if (ListedName(entry) != inName)
      continue;
    const std::string path = entry.path().string();
    if (!std::ifstream(path, std::ios::binary))
      throw HostFailure(kPresetNotFoundErr, "the Adobe PDF preset \"" + inName + "\" cannot be read: " + path);
    return path;
  }
  throw HostFailure(kPresetNotFoundErr, "no Adobe PDF preset \"" + inName + "\" in " + mPath);
}

}  // namespace aihost
