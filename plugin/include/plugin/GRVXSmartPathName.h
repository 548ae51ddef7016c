// GRVXSmartPathName: the owner of a temporary file or folder, listed in the plug-in's preferences until it goes.
#pragma once

#include "core/GBuffer.h"
#include "core/GPathName.h"
#include "core/GString.h"
#include "core/GTypes.h"

// Owns one path: the destructor deletes the file, or the folder with everything in it. While the owner lives
// the path is listed at the default level (-3) in the section "SmartFileList" under "FilePathName_<n>", with
// "MaxCount" the highest n handed out, and beside it, under "FilePathOwner_<n>", who listed it and what: the
// process (its pid and its run id, GProcessInfo::GetProcessRunID, so that a pid taken over by a later process
// is not taken for the lister) and the item (its device, inode and birth time). Readers that know only the first
// two keys read the section as before.
//
// The list reaches the file before anything goes into a listed path: a listing flushes at once, or with the next
// FlushListings when it was made without; taking an entry out flushes nothing (a path already deleted needs no
// entry on the file: the purge skips what is gone or is no longer the item listed).
//
// The purge at the next start or stop deletes what a process that has ended listed (a crash), never what a live
// one listed: two hosts with the plug-in may run at once for one user with one preferences file. It deletes only
// items that the plug-in makes, as it made them: an extraction folder right in the temporary folder, a preset
// copy right in the Adobe PDF settings folder, of the right kind, the user's own and not writable by group or
// others, and the very item listed (device, inode and birth time as recorded). An entry without an owner (one
// written by hand, or by an earlier version of the plug-in) or with one that does not read, and every other path,
// is left where it is; the entry itself goes. No lock: the host's main thread only.
class GRVXSmartPathName {
public:
  // The highest registration number in use; a "MaxCount" beyond it, or below 0, is taken as this bound or 0.
  static constexpr i32 kMaxRegistrations = 100000;

  // Owns inPath and lists it (nothing is listed for an empty path) under the first number above "MaxCount" that
  // is free, recording this process and the item at inPath as it stands. With inFlush the list is flushed at
  // once; without, the caller flushes (FlushListings) before anything goes into the path. A flush that fails
  // leaves the entry in memory, written by the next flush that succeeds.
  explicit GRVXSmartPathName(const GPathName& inPath, bool inFlush = true);
  // Deletes the path (best effort; failures are ignored) and takes its entry out of the list in memory.
  virtual ~GRVXSmartPathName();
  GRVXSmartPathName(const GRVXSmartPathName&) = delete;
  GRVXSmartPathName& operator=(const GRVXSmartPathName&) = delete;

  const GPathName& GetPathName() const { return mPath; }
  // The entry's key ("FilePathName_<n>"); empty when the path was not listed.
  const GBuffer& GetKey() const { return mKey; }

  // Writes the preferences (GPrefs::FlushAll), so that listings made without a flush reach the file. A failure
  // leaves them in memory, written by the next flush that succeeds.
  static void FlushListings();

  // Use-counted: the call that raises the count from 0 starts the framework and purges, the one that brings it
  // back to 0 purges (this process's own entries too: its owners are gone) and stops the framework. A start
  // whose purge throws stops the framework again, leaves the count as it was and passes the exception on; a stop
  // without a start does nothing.
  static void StartModule();
  static void StopModule();

  // Deletes what the entries of processes that have ended name (see the class comment for what is deleted),
  // removes those entries, entries without an owner and owners without an entry, and sets "MaxCount" to the
  // highest number still listed (0 when none). Entries of live processes, this one among them, stay. Nothing
  // happens without "MaxCount" at the default level.
  static void PurgeLeftovers();

  // Deletes a file, or a folder with its contents (links inside removed, never followed), as an owner does;
  // never throws.
  static void DeletePath(const GPathName& inPath);

  // Test access: the module's use count.
  static u32 GetUseCountForTesting();

private:
  // The purge; with inOwnToo this process's entries count as ended.
  static void Purge(bool inOwnToo);

  GPathName mPath;
  GBuffer mKey;
  i32 mNumber = 0;
};
