// GPrefFileModule: a preference module backed by a preferences file of its own.
#pragma once

#include "core/GPathName.h"
#include "core/GPrefModule.h"

// Reads and writes its file in the module's encoding. A missing file is an empty store, and a save creates
// it. A save writes a temporary file beside the file and renames it over the old one (keeping the old
// file's permissions), so a failed save leaves the old file whole and the store dirty.
class GPrefFileModule : public GPrefModule {
public:
  // Keeps the path and loads; a GException of that first load is swallowed (the store starts empty).
  GPrefFileModule(const GPathName& inPath, GEncoding* inEncoding);
  ~GPrefFileModule() override;

  void Load() override;
  void Save() override;

  // Takes inPath and writes the whole store there at once, even when nothing changed.
  void SetPathName(const GPathName& inPath);
  const GPathName& GetPathName() const { return mPath; }

private:
  GPathName mPath;
};
