// How the stand-in Printer Processor builds the packages of its Sendricors.
#pragma once

#include <string>
#include <vector>

#include "StandinOptions.h"

namespace ppstandin {

// A package is a zip archive whose entries are deflated and encrypted with the package password (classic
// encryption with the check byte taken from the entry's time, as Info-ZIP writes and reads it): one entry
// "PrinterFiles/<file name>" per printer file, in the order given, then "Project/Project.prefs", the
// preferences text of the section "PluginSettings" in UTF-16 (with its byte-order mark) or Mac OS Roman.
//
// The password is the plug-in's: the protected form in the setting "Packages"/"PackageProtection" of the
// plug-in's defaults file, registered read-only at level -4 and descrambled as the plug-in does it, then taken
// as Latin-1 bytes. It is kept only while the writer lives and wiped when it goes; it is never logged.
//
// Packages are laid out under the cache root (special folder 53 + "Sendricor/Cache"): the entry's
// ApplicationPath is the folder "<cache root>/<cache number>/<identifier>", its ContextFilePath the package
// "<cache root>/Settings/<settings id>/<identifier>.zip" (an identifier made one path element: '/' as '_', "."
// and ".." as "_"); a path the entry gives itself is kept. A package is written into a file of a unique name
// beside its place and renamed into it (rights 0600, in folders of rights 0700 from special folder 53 down), so that a
// reader never sees half of one and two Printer Processors that write the same package at once each write their own
// file.
class PackageWriter {
public:
  // Reads the password's setting from inDefaultsFile; a missing file, a missing or empty setting or one that
  // does not descramble throws GCustomException 40017.
  explicit PackageWriter(const std::string& inDefaultsFile);
  ~PackageWriter();
  PackageWriter(const PackageWriter&) = delete;
  PackageWriter& operator=(const PackageWriter&) = delete;

  // Builds the package of every entry that describes one (a cache number of 0 becomes 1000 + the entry's place,
  // counted from 1; an empty settings id the cache number) and sets the entries' two paths. A printer file that
  // cannot be read, or a project setting that Mac OS Roman cannot hold, throws GCustomException 40017; a folder
  // that cannot be made or written 40295, a folder of another user's on the way 40290, a package that cannot be
  // written 40074. Packages built before the failure stay.
  void Build(std::vector<RegistryEntry>& ioEntries) const;

  // Writes the package of inPackage at inPath (replacing a file there); failures as for Build.
  void Write(const std::string& inPath, const PackageSpec& inPackage) const;

private:
  std::string mPassword;
};

}  // namespace ppstandin
