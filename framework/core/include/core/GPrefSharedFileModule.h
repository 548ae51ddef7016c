// GPrefSharedFileModule: a preference module over a preferences file shared with another process.
#pragma once

#include <functional>

#include "core/GPathName.h"
#include "core/GPrefModule.h"

// Coordinates with the other process through a lock file beside the file (GetLockFilePath): a load holds
// it shared, a save exclusive, each for its whole read or write, waiting without a time limit. A load reads
// with no encoding (a byte-order mark or the system encoding decides); a save rewrites the file in place in
// the module's encoding.
class GPrefSharedFileModule : public GPrefModule {
public:
  // Keeps the path and loads; a GException of that first load is swallowed (the store starts empty).
  GPrefSharedFileModule(const GPathName& inPath, GEncoding* inEncoding);
  ~GPrefSharedFileModule() override;

  void Load() override;
  void Save() override;

  // Re-reads the file, lets inChange change the store and writes the store back, all under one exclusive lock
  // of the lock file, so that nothing the other process wrote since the last load is lost (changes not yet
  // saved are dropped by the re-read). inChange returns whether it changed the store; the file is written only
  // when it did. A file that could not be read whole is never written: GSimpleException 40056 in the file's
  // context, before inChange runs, the store holding what was read. Returns what inChange returned.
  bool Update(const std::function<bool()>& inChange);
  // Whether the last load read the whole file (a missing file is whole); false when it stopped at a problem.
  bool IsLoadedWhole() const { return mWhole; }

  // The path with "lock" appended to its extension ("x.prefs" gives "x.prefslock", "x" gives "x.lock").
  void GetLockFilePath(GPathName& outPath) const;
  const GPathName& GetPathName() const { return mPath; }

private:
  // Reads the file into the emptied store without taking the lock file.
  void ReadFile();
  // Rewrites the file in place without taking the lock file.
  void WriteFile();

  GPathName mPath;
  bool mWhole;
};
