// Special folders, bundles and packages over Foundation's directory search and bundles.
#include "platform/PMacFileSystem.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>

#include <string>

#include "core/GBuffer.h"
#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GExceptionContext.h"
#include "core/GPathName.h"
#include "core/GPlatform.h"
#include "core/GString.h"
#include "core/GStringID.h"
#include "core/GUTF8Encoding.h"
#include "core/GUTF8Text.h"
#include "standin/Folders.h"
#include "standin/HomeFolder.h"

// A Cocoa error object.
struct NSError {
  standin::CocoaError mError;
};

namespace {

// Packs four characters into a number, the first in the highest byte; it is constexpr so the codes
// can serve as case labels below.
constexpr u32 FourCharCode(const char (&inCode)[5]) {
  return static_cast<u32>(static_cast<unsigned char>(inCode[0])) << 24 |
         static_cast<u32>(static_cast<unsigned char>(inCode[1])) << 16 |
         static_cast<u32>(static_cast<unsigned char>(inCode[2])) << 8 |
         static_cast<u32>(static_cast<unsigned char>(inCode[3]));
}

GString Utf8(const std::string& inText) {
  return GString(inText.data(), static_cast<i32>(inText.size()), GUTF8Encoding::GetInstance(), true);
}

std::string NativeText(const GPathName& inPath) { return GUTF8Text::ToUtf8(inPath.GetNativePath()); }

void SetNative(GPathName& outPath, const std::string& inNative) { outPath.SetNativePath(Utf8(inNative)); }

GPathName MakeFolderPath(const std::string& inNative) {
  GPathName path;
  SetNative(path, inNative);
  return path;
}

}  // namespace

// Only the user and local domains are served. "cusr" and "temp" come from the home and temporary
// folders, and "macs" is a fixed path. The rest come from the directory search, with "pref" being
// the Preferences folder inside Library.
void PMacFileSystem::FindSpecialFolder(i16 inDomain, u32 inType, GPathName& outPath, bool inCreate) {
  if (inDomain != kUserDomain && inDomain != kLocalDomain)
    ThrowError(GError::kBadSearchDomain, Utf8("Invalid search domain: Only user and local domains are supported"));
  using standin::SearchPathDirectory;
  SearchPathDirectory directory = SearchPathDirectory::kLibrary;
  std::string path;
  // Every folder of the user lies in the home folder; a relative HOME would put them wherever the program runs.
  if (inType == FourCharCode("cusr") ||
      (inDomain == kUserDomain && inType != FourCharCode("temp") && inType != FourCharCode("macs"))) {
    // The check covers "cusr" in either domain and every user-domain type except "temp" and
    // "macs", which are not taken from the home folder.
    const std::string home = standin::HomeDirectory();
    if (!standin::IsAbsoluteHome(home)) {
      GStringID text(GError::kHomeNotAbsolute);
      text.AddStringArg(Utf8(home));
      throw GCustomException(GError::kHomeNotAbsolute, text.ToString());
    }
  }
  switch (inType) {
    case FourCharCode("cusr"):
      SetNative(outPath, standin::HomeDirectory());
      return;
    case FourCharCode("temp"):
      SetNative(outPath, standin::TemporaryDirectory());
      return;
    case FourCharCode("apps"):
      directory = SearchPathDirectory::kApplication;
      break;
    case FourCharCode("asup"):
      directory = SearchPathDirectory::kApplicationSupport;
      break;
    case FourCharCode("desk"):
      directory = SearchPathDirectory::kDesktop;
      break;
    case FourCharCode("docs"):
      directory = SearchPathDirectory::kDocument;
      break;
    case FourCharCode("trsh"):
      directory = SearchPathDirectory::kTrash;
      break;
    // Both keep kLibrary: "macs" never searches, and "pref" builds on the Library folder.
    case FourCharCode("macs"):
    case FourCharCode("pref"):
      break;
    default:
      ThrowError(GError::kBadFolderType,
                 Utf8("Invalid folder type: Cannot determine the path for the specified special folder."));
  }
  if (inType == FourCharCode("macs")) {
    SetNative(outPath, "/System/");
    return;
  }
  const auto domain = inDomain == kUserDomain ? standin::SearchPathDomain::kUser : standin::SearchPathDomain::kLocal;
  NSError error;
  // On failure the search may still name the folder it was at; when it does, the thrown error
  // carries that folder as its context.
  if (!standin::URLForDirectory(directory, domain, inCreate, path, error.mError)) {
    if (path.empty())
      ThrowNSError(&error);
    const GPathName folder = MakeFolderPath(path);
    GExceptionContextScope context(folder);
    ThrowNSError(&error);
  }
  if (inType == FourCharCode("pref")) {
    path += "/Preferences/";
    // The folder is made only when inCreate is set. One that already exists is no error, and the
    // mode is narrowed by the umask.
    if (inCreate && mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
      error.mError = standin::MakeCocoaError(errno, true);
      const GPathName folder = MakeFolderPath(path);
      GExceptionContextScope context(folder);
      ThrowNSError(&error);
    }
  }
  SetNative(outPath, path);
}

// A fixed /tmp, unlike the "temp" special folder, which asks the system.
void PMacFileSystem::GetTemporaryFolder(GPathName& outPath) { outPath = GPathName("/tmp"); }

// A folder is a package when the name of inPath ends in one of the four package extensions or the
// folder holds Contents/PkgInfo. An alias is followed first, and one that cannot be resolved
// throws.
bool PMacFileSystem::IsPackage(const GPathName& inPath) {
  GPathName folder;
  ThrowOSError(ResolveAliasStatus(inPath, folder, nullptr));
  bool isFolder = false;
  if (GetIsFolder(folder, isFolder) != kNoErr || !isFolder)
    return false;
  // The extension is read from inPath itself, not from the folder an alias leads to.
  const GString extension = inPath.GetExtension();
  for (const char* package : {"app", "bundle", "pkg", "mpkg"}) {
    if (extension == GString(package))
      return true;
  }
  // Folders carry no package flag here; the marker file is what is left.
  GPathName marker = folder;
  marker.Append(GPathName("Contents/PkgInfo"));
  return IsFile(marker);
}

// Gives the main bundle when it is a package, else the path of the executable itself.
void PMacFileSystem::GetApplicationPath(GPathName& outPath) {
  GPathName bundle;
  SetNative(bundle, standin::MainBundlePath());
  if (IsPackage(bundle)) {
    outPath = bundle;
    return;
  }
  SetNative(outPath, standin::MainExecutablePath());
}

void PMacFileSystem::GetResourcesFolder(GPathName& outPath) {
  GPathName bundle;
  GBuffer identifier;
  GPlatform::GetBundleIdentifier(identifier);
  // Uses the bundle named by the program's identifier, falling back to the main bundle when there
  // is no identifier or no bundle is found for it. A bundle that is not a package gets Resources
  // appended to the path the system gives.
  if (identifier.mLength <= 0 || !GetBundlePath(identifier, bundle))
    SetNative(bundle, standin::MainBundlePath());
  SetNative(outPath, standin::BundleResourcePath(NativeText(bundle)));
  if (!IsPackage(bundle))
    outPath.Append(GPathName("Resources"));
}

bool PMacFileSystem::GetBundlePath(const GBuffer& inIdentifier, GPathName& outPath) {
  // The identifier's bytes are taken as they are, mLength of them, with no terminator needed.
  const std::string identifier(reinterpret_cast<const char*>(inIdentifier.mData),
                               static_cast<size_t>(inIdentifier.mLength));
  std::string path;
  if (!standin::BundlePathForIdentifier(identifier, path))
    return false;
  SetNative(outPath, path);
  return true;
}

bool PMacFileSystem::GetCodeFilePath(const void* inAddress, GPathName& outPath) {
  Dl_info info{};
  // Only an absolute file name is taken, since a relative one would depend on the current folder.
  if (dladdr(inAddress, &info) == 0 || info.dli_fname == nullptr || info.dli_fname[0] != '/')
    return false;
  SetNative(outPath, info.dli_fname);
  return true;
}
