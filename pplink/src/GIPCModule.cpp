// The link's naming layer: its use count, the name table and the object-name prefixes.
#include "pplink/GIPCModule.h"

#include "core/GBuffer.h"
#include "core/GFramework.h"
#include "core/GHashMap.h"
#include "core/GStringTables.h"
#include "pplink/GIPCIdentifier.h"

namespace {

using NameTable = GHashMap<i32, GIPCIdentifier>;

// This counts nested Init calls. Only the first Init sets the module up, and only the Terminate
// that brings the count back to zero tears it down.
i32 sUseCount = 0;
NameTable* sNames = nullptr;

// GetObjectPrefix indexes this table, and the blocks use entries 2 and 3 for a segment and its
// lock.
const char* const kObjectPrefixes[] = {"VorDef", "VorMtx", "VorShD", "VorShL"};

const GStringTableItem kTexts[] = {
    {30050000, "Could not create the semaphore (common resources lock)"},
    {30050001, "Could not lock the semaphore"},
    {30050002, "Could not unlock the semaphore"},
    {30050003, "Named semaphore already exist but could not unlink"},
};

}  // namespace

bool GIPCModule::Init() {
  // The post-increment raises the count on every call, so each later Init still needs its own
  // Terminate.
  if (sUseCount++ > 0)
    return true;
  GFramework::Init();
  FillNameTable();
  // The semaphore message texts are registered for the enUS locale.
  GStringTables::RegisterStrings(GBuffer("enUS"), "WinAnsiEncoding", kTexts, sizeof(kTexts) / sizeof(kTexts[0]), false);
  return true;
}

void GIPCModule::Terminate() {
  // A Terminate without a matching Init is ignored, so the count never goes below zero.
  if (sUseCount == 0)
    return;
  if (--sUseCount > 0)
    return;
  ClearNameTable();
  GFramework::Terminate();
}

const char* GIPCModule::GetObjectPrefix(u32 inIndex) {
  // An index past the four entries gives nullptr.
  if (inIndex >= sizeof(kObjectPrefixes) / sizeof(kObjectPrefixes[0]))
    return nullptr;
  return kObjectPrefixes[inIndex];
}

const GIPCIdentifier& GIPCModule::GetName(i32 inId) {
  static const GIPCIdentifier kNone;
  i32 slot = 0;
  // Before Init, after Terminate, or for an unknown id, every call gets the same
  // default-constructed identifier.
  if (sNames == nullptr || sNames->Find(inId, slot) < 0)
    return kNone;
  return sNames->ValueAt(slot);
}

void GIPCModule::FillNameTable() {
  if (sNames == nullptr)
    sNames = new NameTable;
  // Ids 201 and 202 extend the name of id 2, so both directory names begin with it.
  const GIPCIdentifier directory("G");
  sNames->Insert(1, GIPCIdentifier("P"));
  sNames->Insert(2, directory);
  sNames->Insert(3, GIPCIdentifier("M"));
  sNames->Insert(101, GIPCIdentifier("MQ"));
  sNames->Insert(102, GIPCIdentifier("PS"));
  sNames->Insert(201, directory + GIPCIdentifier("IPC"));
  sNames->Insert(202, directory + GIPCIdentifier("IPCTest"));
}

void GIPCModule::ClearNameTable() {
  // Deleting a null table does nothing, so a second clear is harmless.
  delete sNames;
  sNames = nullptr;
}
