// GPrefMemoryModule: a preference module whose backing is a second map in memory.
#pragma once

#include "core/GPrefModule.h"

// Load copies the saved map into the store; Save copies the store into the saved map.
class GPrefMemoryModule : public GPrefModule {
public:
  // An empty store.
  GPrefMemoryModule();
  // The preferences text inText read (in its own encoding) as the saved map, then loaded. Malformed text
  // leaves what was read before the problem.
  explicit GPrefMemoryModule(const GString& inText);
  ~GPrefMemoryModule() override;

  void Load() override;
  void Save() override;

private:
  SectionMap mSaved;
};
