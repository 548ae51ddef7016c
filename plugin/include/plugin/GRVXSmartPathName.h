// GRVXSmartPathName: the owner of a temporary file or folder, listed in the plug-in's preferences until it goes.
#pragma once

#include "core/GBuffer.h"
#include "core/GPathName.h"
#include "core/GTypes.h"

// Owns one path: the destructor deletes the file, or the folder with everything in it. While the owner lives
// the path is listed at the default level (-3) in the section "SmartFileList" under "FilePathName_<n>", with
// "MaxCount" the highest n handed out since the last purge, and the list is flushed at once; so a path whose
// owner never ran its destructor (a crash) is deleted by the purge at the next start or stop of the module.
// The purge trusts nothing it reads: it deletes only inside the Adobe PDF settings folder and the temporary
// folder, never through a link, and looks at no more than kMaxRegistrations entries. No lock: the host's main
// thread only.
class GRVXSmartPathName {
public:
  // The highest registration number in use; a "MaxCount" beyond it, or below 0, is taken as this bound or 0.
  static constexpr i32 kMaxRegistrations = 100000;

  // Owns inPath and lists it (nothing is listed for an empty path). A flush that fails leaves the entry in
  // memory, written by the next flush that succeeds.
  explicit GRVXSmartPathName(const GPathName& inPath);
  // Deletes the path (best effort; failures are ignored) and takes its entry out of the list.
  virtual ~GRVXSmartPathName();
  GRVXSmartPathName(const GRVXSmartPathName&) = delete;
  GRVXSmartPathName& operator=(const GRVXSmartPathName&) = delete;

  const GPathName& GetPathName() const { return mPath; }
  // The entry's key ("FilePathName_<n>"); empty when the path was not listed.
  const GBuffer& GetKey() const { return mKey; }

  // Use-counted: the call that raises the count from 0 starts the framework and purges, the one that brings it
  // back to 0 purges and stops the framework. A start whose purge throws stops the framework again, leaves the
  // count as it was and passes the exception on; a stop without a start does nothing.
  static void StartModule();
  static void StopModule();

  // Deletes every path the list names (files, or folders with their contents; a path that is gone or lies
  // outside both folders is left alone), removes their entries and sets "MaxCount" to 0. Nothing happens
  // without "MaxCount" at the default level.
  static void PurgeLeftovers();

  // Deletes a file, or a folder with its contents (links inside removed, never followed), as an owner does;
  // never throws.
  static void DeletePath(const GPathName& inPath);

  // Test access: the module's use count.
  static u32 GetUseCountForTesting();

private:
  GPathName mPath;
  GBuffer mKey;
};
