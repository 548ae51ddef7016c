// Bundles and their Info.plist, read with libplist.
#include "cocoa/Bundle.h"

#include <dirent.h>
#include <sys/stat.h>

#include <plist/plist.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "posix/VolumeRoot.h"
#include "standin/FileText.h"

namespace cocoa {

const char kCFBundleIdentifierKey[] = "CFBundleIdentifier";
const char kCFBundleVersionKey[] = "CFBundleVersion";
const char kCFBundleExecutableKey[] = "CFBundleExecutable";
const char kCFBundlePackageTypeKey[] = "CFBundlePackageType";
const char kCFBundleSignatureKey[] = "CFBundleSignature";
const char kNSPrincipalClassKey[] = "NSPrincipalClass";

namespace {

constexpr OSType kUnknownCode = FourCharCode("????");

using PlistPointer = std::unique_ptr<void, void (*)(plist_t)>;

// An integer node's value in decimal. The library keeps every integer in 64 bits and marks only those beyond the
// signed range as unsigned: any other value with the top bit set is a negative number.
std::string IntegerText(plist_t inNode) {
  uint64_t bits = 0;
  plist_get_uint_val(inNode, &bits);
  if (bits <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    return std::to_string(bits);
  // A node made from these bits is of the signed kind: only a node of the unsigned kind compares unequal to it.
  const PlistPointer plain(plist_new_uint(bits), &plist_free);
  if (plist_compare_node_value(inNode, plain.get()) == 0)
    return std::to_string(bits);
  int64_t value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return std::to_string(value);
}

// The property list in inPlist when its top is a dictionary; null otherwise.
std::shared_ptr<void> ReadDictionary(const std::string& inPlist) {
  plist_t root = nullptr;
  plist_from_memory(inPlist.data(), static_cast<uint32_t>(inPlist.size()), &root);
  std::shared_ptr<void> owner(root, &plist_free);
  if (root == nullptr || plist_get_node_type(root) != PLIST_DICT)
    return nullptr;
  return owner;
}

// A four-character code from the four bytes of inText at inOffset; none when it is shorter.
std::optional<OSType> CodeOf(const std::string& inText, size_t inOffset) {
  if (inText.size() < inOffset + 4)
    return std::nullopt;
  OSType code = 0;
  for (size_t i = 0; i < 4; ++i)
    code = code << 8 | static_cast<unsigned char>(inText[inOffset + i]);
  return code;
}

// A folder itself: a link is none, so that nothing is read through a link whose text leads out of the root.
bool IsFolder(const std::string& inRealPath) {
  struct stat info {};
  return lstat(inRealPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

Bundle::Bundle(std::string inPath) : mPath(std::move(inPath)) {
  std::string plist;
  if (standin::ReadFileText(posix::RealPath(mPath + "/Contents/Info.plist"), plist))
    mInfo = ReadDictionary(plist);
}

std::optional<Bundle> Bundle::Create(const std::string& inPath) {
  if (inPath.empty() || !IsFolder(posix::RealPath(inPath)))
    return std::nullopt;
  return Bundle(inPath);
}

std::vector<Bundle> Bundle::CreateBundlesFromDirectory(const std::string& inFolder) {
  std::vector<Bundle> bundles;
  const std::string real = posix::RealPath(inFolder);
  DIR* folder = opendir(real.c_str());
  if (folder == nullptr)
    return bundles;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && IsFolder(real + "/" + name))
      names.push_back(name);
  }
  closedir(folder);
  std::sort(names.begin(), names.end());
  const std::string prefix = inFolder.empty() || inFolder.back() != '/' ? inFolder + "/" : inFolder;
  for (const std::string& name : names)
    bundles.push_back(Bundle(prefix + name));
  return bundles;
}

std::optional<std::string> Bundle::GetIdentifier() const {
  return GetValueForInfoDictionaryKey(kCFBundleIdentifierKey);
}

std::optional<std::string> Bundle::GetValueForInfoDictionaryKey(const std::string& inKey) const {
  // Keys are looked up, never read out: the library aborts on a key or a text read out with a NUL inside.
  const plist_t value = mInfo ? plist_dict_get_item(mInfo.get(), inKey.c_str()) : nullptr;
  if (value == nullptr)
    return std::nullopt;
  if (plist_get_node_type(value) == PLIST_UINT)
    return IntegerText(value);
  if (plist_get_node_type(value) != PLIST_STRING)
    return std::nullopt;
  uint64_t length = 0;
  const char* text = plist_get_string_ptr(value, &length);
  if (text == nullptr)
    return std::nullopt;
  return std::string(text, static_cast<size_t>(length));
}

void Bundle::GetPackageInfo(OSType& outType, OSType& outCreator) const {
  const auto type = GetValueForInfoDictionaryKey(kCFBundlePackageTypeKey);
  const auto creator = GetValueForInfoDictionaryKey(kCFBundleSignatureKey);
  std::string pkgInfo;
  if (!type || !creator)
    standin::ReadFileText(posix::RealPath(mPath + "/Contents/PkgInfo"), pkgInfo);
  // A code in Info.plist is four bytes exactly; any other text is no code.
  const auto exact = [](const std::string& inCode) { return inCode.size() == 4 ? CodeOf(inCode, 0) : std::nullopt; };
  const std::optional<OSType> typeCode = type ? exact(*type) : CodeOf(pkgInfo, 0);
  const std::optional<OSType> creatorCode = creator ? exact(*creator) : CodeOf(pkgInfo, 4);
  outType = typeCode.value_or(kUnknownCode);
  outCreator = creatorCode.value_or(kUnknownCode);
}

}  // namespace cocoa
