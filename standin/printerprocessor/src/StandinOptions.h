// The command line and configuration file of the stand-in Printer Processor.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/GTypes.h"

namespace ppstandin {

// How the stand-in takes messages out of its mailboxes.
enum class ReadMode {
  kAtOnce,    // at every poll
  kLate,      // a mailbox's messages once it has held messages for the read delay
  kOnSignal,  // nothing until SIGUSR1 arrives, then at every poll
  kNever,     // never; messages stay where the senders put them
};

// The encoding of a package's project settings.
enum class ProjectEncoding {
  kUnicode,   // UTF-16 with its byte-order mark
  kMacRoman,  // Mac OS Roman
  kNone,      // no "Project/Project.prefs" at all
};

// What a Sendricor's package holds and where it goes (see PackageWriter). mWanted is set by any "Package." key.
struct PackageSpec {
  bool mWanted = false;
  std::vector<std::string> mPrinterFiles;  // paths of the presets, each an entry "PrinterFiles/<file name>"
  ProjectEncoding mProject = ProjectEncoding::kUnicode;
  std::vector<std::pair<std::string, std::string>> mSettings;  // the section "PluginSettings", in order
  u32 mCacheNumber = 0;                                        // 0: chosen by the writer
  std::string mSettingsID;                                     // empty: the cache number
};

// One Sendricor of the registry: its identifier (the key in the registry section) and the keys and values of its
// entry text, in the order given, and its package.
struct RegistryEntry {
  std::string mID;
  std::vector<std::pair<std::string, std::string>> mFields;
  PackageSpec mPackage;
};

// Everything the command line and the configuration file ask for. Texts are UTF-8.
//
//   --log FILE             append every message taken out of a mailbox to FILE (needed unless --registry-only)
//   --mailboxes N          how many mailboxes to open and list in the directory, 0 to 4 (default 1)
//   --never-read           never take messages out
//   --read-late MS         take a mailbox's messages out only once it has held messages for MS milliseconds
//   --read-on-signal       take nothing out until SIGUSR1 arrives
//   --prefill BYTES        before listing, put one filler message (kind 1) of BYTES bytes in all (its 20-byte
//                          record header included, 20 to 32760) into mailbox 0
//   --exit-after-listing   end at once after listing, leaving records and mailboxes behind as a crash would
//   --end-with-parent      end as on SIGTERM once the process that started it has ended (so that a test that
//                          dies leaves no stand-in behind)
//   --entry ID:KEY=VALUE   set KEY of the registry entry ID (repeatable; entries keep their first mention's order)
//   --config FILE          registry entries from FILE: "[ID]" starts an entry, "KEY = VALUE" sets a key, lines
//                          that are empty or start with '#' are skipped
//   --registry-only        write the registry and end, without mailboxes
//   --package-defaults FILE  the plug-in's defaults file, whose setting "Packages"/"PackageProtection" protects
//                          the packages (needed when an entry describes a package)
//   --remove-left-by PID   only remove what the process PID, which no longer runs, left of the link in /dev/shm
//                          (LeftObjects.h) and end (repeatable): each object removed is printed as a line
//                          "removed NAME", each one it left that could not be removed as "left NAME"; the exit
//                          code is 3 when something is left
//
// Keys of an entry that begin with "Package." describe its package instead of setting entry keys:
//   Package.PrinterFile = PATH     one more preset (repeatable; a relative path is taken from the folder of the
//                                  configuration file, or the current folder for --entry)
//   Package.Project = UTF-16 | MacRoman | none   how the project settings are written (default UTF-16)
//   Package.Setting.KEY = VALUE    KEY of the project settings' section "PluginSettings"
//   Package.CacheNumber = N        the cache folder's number (1 to 999999999; default 1000 + the entry's place)
//   Package.SettingsID = NAME      the settings folder's name (default the cache number)
struct StandinOptions {
  std::string mLogPath;
  i32 mMailboxes = 1;
  ReadMode mReadMode = ReadMode::kAtOnce;
  u32 mReadDelay = 0;
  u32 mPrefill = 0;
  bool mExitAfterListing = false;
  bool mEndWithParent = false;
  bool mRegistryOnly = false;
  std::string mPackageDefaults;
  std::vector<RegistryEntry> mEntries;
  std::vector<i32> mRemoveLeftBy;
};

// The options of argv[1..argc-1]. A missing or bad value, an unknown option, a configuration file that cannot
// be read or holds a line of no known form, and contradicting options throw GCustomException 40017 with a text
// naming the option or the file and line.
StandinOptions ParseOptions(int inArgc, const char* const* inArgv);

// Adds the entries of a configuration text (see above) to ioOptions; inSource names the text in errors and
// inFolder is where its relative printer files are (empty: the current folder).
void ParseConfigText(const std::string& inText, const std::string& inSource, StandinOptions& ioOptions,
                     const std::string& inFolder = std::string());

}  // namespace ppstandin
