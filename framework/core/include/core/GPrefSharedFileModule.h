// GPrefSharedFileModule: a preference module over a preferences file shared with another process.
#pragma once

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

  // The path with "lock" appended to its extension ("x.prefs" gives "x.prefslock", "x" gives "x.lock").
  void GetLockFilePath(GPathName& outPath) const;
  const GPathName& GetPathName() const { return mPath; }

private:
  GPathName mPath;
};
