// The Adobe PDF settings folder, where the save action finds its presets by name.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace aihost {

// The presets are the files "<name>.joboptions" in the folder (not in sub-folders). A preset is listed as its
// base name, in brackets when the current user may not write the file ("[Press]"), as it is without them when
// the user may ("Press").
class PresetFolder {
public:
  explicit PresetFolder(std::string inPath) : mPath(std::move(inPath)) {}

  // <home>/Library/Application Support/Adobe/Adobe PDF/Settings, the home folder taken as every program of the
  // system takes it (standin/HomeFolder.h: HOME, else the password database's). A relative HOME throws
  // HostFailure kBadParameterErr saying that it must be absolute.
  static std::string DefaultPath();

  const std::string& Path() const { return mPath; }
  // The listed names, sorted; none when the folder is missing.
  std::vector<std::string> Names() const;
  // The file of the preset listed under inName. No such preset, or one that cannot be read, throws HostFailure
  // kPresetNotFoundErr naming the preset and the folder.
  std::string Resolve(const std::string& inName) const;

private:
  std::string mPath;
};

}  // namespace aihost
