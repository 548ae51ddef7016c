// A section of the installation: the group of panes of one plug-in, with the dictionary that the whole
// installation shares and the installation's state.
#pragma once

#include <map>
#include <string>

#include "installer/InstallerState.h"

namespace installer {

// Owned by the Installer; outlives the panes it holds. Used on the main thread.
class InstallerSection {
public:
  // sharedDictionary: values the panes leave for the rest of the installation, by key.
  std::map<std::string, std::string>& sharedDictionary() { return mSharedDictionary; }
  // installerState: the state the panes read (the target volume).
  InstallerState& installerState() { return mState; }

private:
  std::map<std::string, std::string> mSharedDictionary;
  InstallerState mState;
};

}  // namespace installer
