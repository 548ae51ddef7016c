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

// One Sendricor of the registry: its identifier (the key in the registry section) and the keys and values of its
// entry text, in the order given.
struct RegistryEntry {
  std::string mID;
  std::vector<std::pair<std::string, std::string>> mFields;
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
struct StandinOptions {
  std::string mLogPath;
  i32 mMailboxes = 1;
  ReadMode mReadMode = ReadMode::kAtOnce;
  u32 mReadDelay = 0;
  u32 mPrefill = 0;
  bool mExitAfterListing = false;
  bool mEndWithParent = false;
  bool mRegistryOnly = false;
  std::vector<RegistryEntry> mEntries;
};

// The options of argv[1..argc-1]. A missing or bad value, an unknown option, a configuration file that cannot
// be read or holds a line of no known form, and contradicting options throw GCustomException 40017 with a text
// naming the option or the file and line.
StandinOptions ParseOptions(int inArgc, const char* const* inArgv);

// Adds the entries of a configuration text (see above) to ioOptions; inSource names the text in errors.
void ParseConfigText(const std::string& inText, const std::string& inSource, StandinOptions& ioOptions);

}  // namespace ppstandin
