// The folder that stands for the root "/" of the file system that the Installer and its panes see.
#pragma once

#include <string>

namespace posix {

// Makes inRealFolder (a path of this machine; a relative one is read from the current folder) the folder that "/"
// stands for from now on; an empty text goes back to the machine's own root. False, with the root as it was, when
// the current folder cannot be read for a relative one. Set before a pane runs, not while it runs.
bool SetVolumeRoot(const std::string& inRealFolder);
// The folder that "/" stands for; empty for the machine's own root.
const std::string& GetVolumeRoot();

// The path of this machine that inPath names inside the root: "." and ".." are resolved by their text and never
// climb above "/", a relative path is read from "/", and the result is the root followed by the clean path
// ("/" alone for the root itself). Links inside the root are not looked at.
std::string RealPath(const std::string& inPath);
// The path inside the root that names inRealPath: inRealPath without the root in front; empty when inRealPath
// lies outside the root.
std::string VolumePath(const std::string& inRealPath);

}  // namespace posix
