// The File Manager look-ups of the path names: volumes by name, HFS names of items, items by path.
#include "platform/PMachOPathNameImp.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GPlatform.h"
#include "core/GString.h"
#include "core/GUTF8Encoding.h"
#include "core/GUTF8Text.h"
#include "standin/FileManager.h"

// A reference to an existing item.
struct FSRef {
  standin::ItemRef mItem;
};

namespace {

using GUTF8Text::FromUtf8;
using GUTF8Text::ToUtf8;

// The number of bytes of a UTF-8 text that hold its first inUnits UTF-16 units.
size_t BytesOfUnits(const std::string& inText, i32 inUnits) {
  size_t bytes = 0;
  for (i32 units = 0; bytes < inText.size(); ++bytes) {
    const bool startsUnit = (static_cast<unsigned char>(inText[bytes]) & 0xC0) != 0x80;
    if (startsUnit && units == inUnits)
      break;
    units += startsUnit;
  }
  return bytes;
}

struct AliasResolution {
  standin::ItemRef* mItem;
  i32 mStatus;
};

void ResolveAlias(void* inResolution) {
  auto* resolution = static_cast<AliasResolution*>(inResolution);
  bool wasAlias = false;
  resolution->mStatus = standin::ResolveAliasFile(*resolution->mItem, wasAlias);
}

// Steps from the folder ioItem (resolved first when it is an alias) into its element inElement.
i32 WalkElement(standin::ItemRef& ioItem, std::string inElement) {
  AliasResolution resolution{&ioItem, 0};
  GPlatform::RunOnMainThread(&ResolveAlias, &resolution);
  if (resolution.mStatus != standin::kNoErr)
    return resolution.mStatus;
  std::replace(inElement.begin(), inElement.end(), ':', '/');
  return standin::MakeRefInFolder(ioItem, inElement, ioItem);
}

// Walks every non-empty "/"-separated element of inRest from ioItem on; the first non-zero status.
i32 WalkElements(standin::ItemRef& ioItem, const std::string& inRest) {
  for (size_t begin = 0; begin <= inRest.size();) {
    size_t end = std::min(inRest.find('/', begin), inRest.size());
    if (end > begin) {
      i32 status = WalkElement(ioItem, inRest.substr(begin, end - begin));
      if (status != standin::kNoErr)
        return status;
    }
    begin = end + 1;
  }
  return standin::kNoErr;
}

}  // namespace

bool PMachOPathNameImp::FindVolumeByName(const GString& inName, FSRef& outRoot) {
  const std::string name = ToUtf8(inName);
  std::string volume;
  for (u32 index = 1; standin::GetVolumeInfo(index, volume, outRoot.mItem) == standin::kNoErr; ++index)
    if (volume == name)
      return true;
  return false;
}

GString PMachOPathNameImp::VolumeNameToPOSIX(const GString& inName) {
  if (inName.IsEmpty())
    return GString();
  FSRef root;
  if (FindVolumeByName(inName, root)) {
    std::string path;
    if (!standin::RefToPOSIXPath(root.mItem, path))
      throw GSimpleException(GError::kInvalidFSRef);
    return FromUtf8(path);
  }
  std::string name = ToUtf8(inName);
  std::replace(name.begin(), name.end(), '/', ':');
  return FromUtf8("/Volumes/" + name);
}

GString PMachOPathNameImp::GetHFSName(const GString& inPOSIX) {
  if (inPOSIX.IsEmpty())
    return GString();
  FSRef item;
  if (PathToFSRef(inPOSIX, item) == standin::kNoErr) {
    // The last element of the item's HFS path is its own catalog name (the volume's name for a root).
    std::string name;
    standin::ItemRef parent;
    bool isVolumeRoot = false;
    if (standin::GetCatalogInfo(item.mItem, name, parent, isVolumeRoot) != standin::kNoErr)
      throw GSimpleException(GError::kInvalidFSRef);
    return FromUtf8(name);
  }
  std::string text = ToUtf8(inPOSIX);
  std::string last = text.substr(text.rfind('/') == std::string::npos ? 0 : text.rfind('/') + 1);
  std::replace(last.begin(), last.end(), ':', '/');
  return FromUtf8(last);
}

i32 PMachOPathNameImp::PathToFSRef(const GString& inPOSIX, FSRef& outRef) {
  const std::string text = ToUtf8(inPOSIX);
  if (text.empty() || text[0] != '/') {
    char folder[1024];
    if (getcwd(folder, sizeof folder) == nullptr)
      throw PUNIXSystemException(errno);
    i32 status = standin::PathMakeRef(folder, outRef.mItem);
    return status != standin::kNoErr ? status : WalkElements(outRef.mItem, text);
  }
  const size_t prefix = BytesOfUnits(text, GetVolumePrefixLength(inPOSIX));
  i32 status = standin::PathMakeRef(text.substr(0, prefix), outRef.mItem);
  return status != standin::kNoErr ? status : WalkElements(outRef.mItem, text.substr(prefix));
}
