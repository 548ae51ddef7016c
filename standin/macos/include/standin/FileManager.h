// The volumes and the item look-ups of the macOS File Manager: volume 1 is "/", named by a setting; the others
// are the entries of "/Volumes". Aliases are symbolic links. Item references are paths of existing items.
#pragma once

#include <cstdint>
#include <string>

namespace standin {

// A reference to an existing item (an FSRef): its absolute path.
struct ItemRef {
  std::string path;
};

constexpr int32_t kNoErr = 0;
constexpr int32_t kNoSuchVolumeErr = -35;
constexpr int32_t kFileNotFoundErr = -43;
constexpr int32_t kParamErr = -50;
constexpr int32_t kDirNotFoundErr = -120;

// The name of the start-up volume, "Macintosh HD" unless set.
std::string GetStartupVolumeName();
void SetStartupVolumeName(const std::string& inName);

// The volume of that index: 1 is the start-up volume "/", 2, 3, ... the folders (or links to folders) directly in
// "/Volumes" in name order. kNoSuchVolumeErr past the last one.
int32_t GetVolumeInfo(uint32_t inIndex, std::string& outName, ItemRef& outRoot);

// The item at an absolute path (the last element is not followed when it is a link); kFileNotFoundErr when there
// is none, kParamErr for a relative path.
int32_t PathMakeRef(const std::string& inPath, ItemRef& outRef);

// The item named inName inside the folder inFolder, the name as the File Manager shows it (a '/' stands for a
// ':' of the POSIX name); kDirNotFoundErr when inFolder is not a folder, kFileNotFoundErr when it holds no such
// item, kParamErr for an empty name.
int32_t MakeRefInFolder(const ItemRef& inFolder, const std::string& inName, ItemRef& outRef);

// When the item is an alias, follows the chain of aliases to the first item that is none (relative link texts
// count from the link's folder, at most 40 steps); kFileNotFoundErr when the chain ends nowhere or loops.
int32_t ResolveAliasFile(ItemRef& ioRef, bool& outWasAlias);

// The item's name as the File Manager shows it (a ':' of the POSIX name shows as '/') and the folder that
// holds it. For a volume root, the volume's name, no parent and outIsVolumeRoot set.
int32_t GetCatalogInfo(const ItemRef& inRef, std::string& outName, ItemRef& outParent, bool& outIsVolumeRoot);

// The item's POSIX path; false when the item no longer exists.
bool RefToPOSIXPath(const ItemRef& inRef, std::string& outPath);

}  // namespace standin
