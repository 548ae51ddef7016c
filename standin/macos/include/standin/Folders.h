// The folders Foundation knows (home, temporary, the search-path directories), bundles, folder listings and the
// file manager's recursive removal and copy, played on Linux. The user's Library is $HOME/Library, the machine's
// Library a setting ("/Library" unless set), temporary $TMPDIR else "/tmp/".
#pragma once

#include <string>
#include <vector>

#include "standin/FileAttributes.h"

namespace standin {

// NSHomeDirectory: HomeFolder (standin/HomeFolder.h).
std::string HomeDirectory();
// NSTemporaryDirectory: $TMPDIR, else "/tmp/", ending with "/".
std::string TemporaryDirectory();

// The machine's Library folder.
std::string GetLocalLibraryFolder();
void SetLocalLibraryFolder(const std::string& inPath);

enum class SearchPathDirectory { kApplication, kApplicationSupport, kDesktop, kDocument, kLibrary, kTrash };
enum class SearchPathDomain { kUser, kLocal };

// URLForDirectory:inDomain:appropriateForURL:create:error: the folder's path (no trailing "/"), made with its
// missing parents when inCreate (outPath names the folder also when it cannot be made); a user folder under a
// relative HOME is an error. The machine has no Desktop, Documents or Trash (an error, as for a folder that
// cannot be made).
bool URLForDirectory(SearchPathDirectory inDirectory, SearchPathDomain inDomain, bool inCreate, std::string& outPath,
                     CocoaError& outError);

// The process's executable file.
std::string MainExecutablePath();
// The main bundle: X.app (or .bundle, .plugin, .aip) when the executable lies in its Contents/MacOS, else the
// executable's folder.
std::string MainBundlePath();
// A bundle's resourcePath: <bundle>/Contents/Resources for a bundle folder, else the folder itself.
std::string BundleResourcePath(const std::string& inBundlePath);
// bundleWithIdentifier: the bundle of a loaded module (or of the executable) whose Info.plist has that
// CFBundleIdentifier; false when there is none.
bool BundlePathForIdentifier(const std::string& inIdentifier, std::string& outPath);

// One item of a folder listing, with the resource values of the item itself (a link is no folder).
struct DirectoryItem {
  std::string path;
  bool isDirectory = false;
  bool isAliasFile = false;
  bool isHidden = false;  // the name begins with "."
};
// contentsOfDirectoryAtURL: the items of a folder in the file system's order, hidden ones too. An item that
// vanishes while it is looked at is left out. False when the folder cannot be read.
bool ContentsOfDirectory(const std::string& inFolder, std::vector<DirectoryItem>& outItems, CocoaError& outError);

// removeItemAtPath: removes a file, a link or a folder with everything in it; links inside are removed, never
// followed.
bool RemoveTree(const std::string& inPath, CocoaError& outError);
// The same for the item inName of the open folder inFolderFD (a link at inName is removed, not followed).
bool RemoveTreeAt(int inFolderFD, const std::string& inName, CocoaError& outError);
// copyItemAtURL:toURL: copies a file (contents, rights and extended attributes), a link (as a link with the
// same text) or a folder with its contents; an existing destination is an error.
bool CopyItem(const std::string& inSource, const std::string& inDestination, CocoaError& outError);
// Sets the modification time of the item itself (a link is not followed).
bool SetModificationDate(const std::string& inPath, double inSeconds, CocoaError& outError);

}  // namespace standin
