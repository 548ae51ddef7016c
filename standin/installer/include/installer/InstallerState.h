// The state of an installation that the Installer shows its panes.
#pragma once

#include <optional>
#include <string>

namespace installer {

// The Installer sets it before each page is shown.
class InstallerState {
public:
  // targetVolumePath: the mount point of the volume the installation goes to ("/" for the boot volume); none
  // before a volume is chosen.
  const std::optional<std::string>& targetVolumePath() const { return mTargetVolumePath; }
  void SetTargetVolumePath(std::optional<std::string> inPath) { mTargetVolumePath = std::move(inPath); }

private:
  std::optional<std::string> mTargetVolumePath;
};

}  // namespace installer
