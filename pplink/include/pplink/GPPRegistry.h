// GPPRegistry: the Printer Processor's registry of Sendricors, kept in the Printer Processor's preferences file.
#pragma once

#include <memory>

#include "core/GArray.h"
#include "core/GBuffer.h"
#include "core/GHashMap.h"
#include "core/GPathName.h"
#include "core/GString.h"

struct GPPRegistrySnapshot;

// One Sendricor's entry as a plain value record. In the registry file an entry is a dictionary text (GDictText)
// with the keys "ApplicationPath", "ContextFilePath", "IsVirtualPrinter", "IsPlugin", "PDFSettings",
// "SendricorName", "SendricorIconPath" and "IsActive" (the fields below, in that order) and "ActorName" (the
// Sendricor's name as the plug-in knows it); it may hold further keys. Paths are path texts, flags "true" or
// "false" (only the exact text "true" reads as true).
class GPPRegistryEntry {
public:
  // Empty paths and texts, IsVirtualPrinter and IsPlugin false, IsActive true.
  GPPRegistryEntry();

  GPathName ApplicationPath;
  GPathName ContextFilePath;
  bool IsVirtualPrinter;
  bool IsPlugin;
  GString PDFSettings;
  GString SendricorName;
  GPathName SendricorIconPath;
  bool IsActive;
};

// The registry file: special folder 35, "Printer Processor", "VorlundPrinterProcessor.prefs", a preferences file
// shared with the Printer Processor (GPrefSharedFileModule, lock file "VorlundPrinterProcessor.prefslock" beside
// it) and rewritten in UTF-16. Its section "PrinterProcessorRegistry" holds one key per Sendricor (the
// Sendricor's identifier) whose value is the entry's dictionary text; its other sections belong to the Printer
// Processor and are kept as they are.
//
// An entry's name is its "ActorName" value, or its key when it has none. A name matches an entry whose key
// equals it (tested first) or whose "ActorName" equals it (exact text); of several matching entries the first in
// the section's key order counts. Entries whose text does not read as a dictionary are skipped.
//
// Made for one lookup and dropped after it, as callers do: construction looks at the file's identity, size and
// times, and reads and parses the file (every entry once) only when they changed since the last read of the
// process, or when that read was so close to a write that a later one could leave them as they were; otherwise it
// takes what that read found. So a pass that makes a registry per lookup reads the file once, and the same file
// changed by the Printer Processor in between is read again. An object is used by one thread; the process's last
// read is shared under a lock.
class GPPRegistry {
public:
  static constexpr const char* kFolderName = "Printer Processor";
  static constexpr const char* kFileName = "VorlundPrinterProcessor.prefs";
  static constexpr const char* kSectionName = "PrinterProcessorRegistry";
  static constexpr const char* kActorNameKey = "ActorName";

  // Prepares the folder (PrepareFolder, never making the file) and reads the file unless it is as the last read
  // found it: a missing or unreadable file gives an empty registry. A special folder that cannot be resolved, a
  // folder that cannot be made or written and an item of another user throw as PrepareFolder does.
  GPPRegistry();
  ~GPPRegistry();
  GPPRegistry(const GPPRegistry&) = delete;
  GPPRegistry& operator=(const GPPRegistry&) = delete;

  // Whether construction read the whole file (a missing file is whole); false when the read failed or stopped at a
  // problem, the registry then holding only what was read before it.
  bool IsReadWhole() const;

  // The registry file's path.
  static void GetPrefsFilePath(GPathName& outPath);
  // The step before the file is read or written, by the plug-in or the Printer Processor: special folder 35 and
  // its "Printer Processor" are made owner-only when missing (GFileSystem::CreateOwnerOnlyFolder), and the
  // folders, the lock file and the file are checked to be the user's own (GFileSystem::CheckOwnItem); with
  // inCreateFile a missing file is made, owner-only and empty. outPath: the file. Another user's item throws
  // 40290, a folder that cannot be made or written 40295, each in the context of its path; nothing is changed
  // then.
  static void PrepareFolder(bool inCreateFile, GPathName& outPath);
  // Reads the entry text (carried as UTF-16) as a dictionary into outDict; false when it does not begin with
  // "#BEGINDICT" or a line lacks its value (outDict then holds the pairs read before).
  static bool ParseEntryText(GHashMap<GBuffer, GString>& outDict, const GString& inText);

  // Replaces outNames by the names of the entries that read, in key order. True when the section holds at least
  // one key, whether or not a name was added.
  bool GetEntryNames(GArray<GString>& outNames);
  // Fills outEntry from the first entry that matches inName (found without walking the entries): paths and flags from
  // their keys (a missing path is empty, a missing IsVirtualPrinter or IsPlugin false, a missing IsActive true), a
  // missing PDFSettings or SendricorName leaves the field as it was. False, outEntry untouched, when nothing matches.
  bool FindEntry(const GString& inName, GPPRegistryEntry& outEntry);
  // Rewrites the first entry that matches inName: "ActorName" becomes inName and the eight keys take inEntry's
  // values; every other key stays. The file is re-read, changed and written under one exclusive lock, so that
  // what the Printer Processor wrote since this registry was read is kept; the match is made in what was
  // re-read. True when an entry was rewritten; false, the file untouched, when nothing matches. A file that
  // cannot be read whole is not written (GSimpleException 40056); a failing write throws the file layer's
  // exception.
  bool UpdateEntry(const GString& inName, const GPPRegistryEntry& inEntry);

  // Test access: how many times the process has read the registry file.
  static u32 GetReadCountForTesting();

private:
  std::shared_ptr<const GPPRegistrySnapshot> mSnapshot;
};
