// The use-counted start and stop of the link's naming layer, its name table and the object-name prefixes.
#pragma once

#include "core/GTypes.h"

class GIPCIdentifier;

// The naming layer that the link and the Printer Processor agree on. The name table maps small ids to the
// parts of block names:
//
//   id   identifier   use
//   1    "P"          first part of a mailbox name
//   2    "G"          first part of the directory names
//   3    "M"          not used
//   101  "MQ"         separator inside a mailbox name
//   102  "PS"         not used
//   201  "GIPC"       directory name, normal variant
//   202  "GIPCTest"   directory name, test variant
//
// It is filled by the call to Init that raises the use count from 0 and emptied by the Terminate that brings it
// back to 0; it is only read in between. All calls come from the host's main thread; there is no lock.
class GIPCModule {
public:
  // Use-counted start; only the first call fills the name table and registers the module's texts (30050000 to
  // 30050003 for "enUS"). Always true.
  static bool Init();
  // Use-counted stop; the call that brings the count to 0 empties the name table. Never goes below 0.
  static void Terminate();

  // The object-name prefix: 0 "VorDef", 1 "VorMtx", 2 "VorShD" (data segments), 3 "VorShL" (lock segments);
  // null for an index above 3.
  static const char* GetObjectPrefix(u32 inIndex);
  // The identifier stored under inId, or an empty identifier when there is none (also before Init).
  static const GIPCIdentifier& GetName(i32 inId);

  static void FillNameTable();
  static void ClearNameTable();
};
