// GPrefFileModule: a preference module backed by a preferences file of its own.
#pragma once

#include "core/GPathName.h"
#include "core/GPrefModule.h"

// Reads and writes its file in the module's encoding. A missing file is an empty store, and a save creates
// it. A save writes a temporary file of its own beside the file and renames it over the old one (keeping the
// old file's permissions), so a failed save leaves the old file whole and the store dirty, and saves of other
// processes at the same time neither fail nor are failed by it. A path that is a symbolic link (or a chain of
// them) stays one: the file it leads to is written. A file that the last load could not read whole (it
// stopped at damage, or the file could not be read) is never cut: the save that replaces it first keeps it
// beside the new one as "<name>.unread" (or "<name>.unread-2" ...) and tells the user once, through the
// user-message sink, which file was kept. Something other than a file at the path (a folder, a FIFO) is left
// as it is and the save fails with 40280.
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
  // Whether the last load read the whole file (a missing file is whole); cleared while a load runs.
  bool mWhole;
};
