// GFileTypeRegistry: the process's built-in file types, found by id or by extension.
#pragma once

#include "core/GTypes.h"

class GFileType;
class GString;

// Static operations over process-wide records, in registration order, and an index from the lower-cased
// extension to the first record registered with it. Filled by Initialise at the framework's start and
// emptied by Terminate at its stop; pointers handed out stay valid until then. No lock: filled and emptied
// on the thread that starts and stops the framework, only read in between.
class GFileTypeRegistry {
public:
  GFileTypeRegistry() = delete;

  // Registers the English description texts (7000-7234), then adds the built-in records.
  static void Initialise();
  // Appends inType, which the registry owns from now on; its lower-cased extension enters the index unless
  // an earlier record has it.
  static void Add(GFileType* inType);
  // The first record with inID; null when there is none (or before Initialise).
  static GFileType* FindByID(u32 inID);
  // The indexed record of the extension (without the dot, any case); null when there is none.
  static GFileType* FindByExtension(const GString& inExtension);
  // Empties the index, then deletes the records, last first.
  static void Terminate();
};
