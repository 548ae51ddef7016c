// GSettingsInterface: a store of text values addressed by section and key.
#pragma once

#include "core/GArray.h"
#include "core/GBuffer.h"
#include "core/GHashMap.h"
#include "core/GString.h"

class GEncoding;

// Sections and keys are byte strings compared exactly (case-sensitive); values are texts in any encoding.
// Every change sets the dirty flag, whether or not the value really changed.
class GSettingsInterface {
public:
  GSettingsInterface() = default;
  GSettingsInterface(const GSettingsInterface&) = delete;
  GSettingsInterface& operator=(const GSettingsInterface&) = delete;
  virtual ~GSettingsInterface();

  // The stored value, or GString::kEmpty; valid until the store changes.
  virtual const GString& GetValue(const GBuffer& inSection, const GBuffer& inKey) = 0;
  // Creates the section when missing and inserts or replaces the pair.
  virtual void SetValue(const GBuffer& inSection, const GBuffer& inKey, const GString& inValue) = 0;
  virtual bool HasKey(const GBuffer& inSection, const GBuffer& inKey) = 0;
  // Writes the store to its backing when dirty.
  virtual void Flush() = 0;
  // Reads the store again from its backing.
  virtual void Reload() = 0;
  // Nested transactions: the outermost begin takes a snapshot; the outermost end rolls back to it unless
  // some end of the transaction asked to commit. An end outside any transaction does nothing.
  virtual void BeginTransaction() = 0;
  virtual bool IsDirty() = 0;
  virtual void SetDirty(bool inDirty) = 0;
  virtual void EndTransaction(bool inCommit) = 0;
  // SetValue that also survives a rollback of the open transaction.
  virtual void SetValueKeepOnRollback(const GBuffer& inSection, const GBuffer& inKey, const GString& inValue) = 0;
  virtual void RemoveSection(const GBuffer& inSection) = 0;
  // The encoding the store writes its text in (counted reference; null allowed).
  virtual void SetEncoding(GEncoding* inEncoding) = 0;
  // Appends every section name (empty sections included), in slot order.
  virtual void GetSections(GArray<GBuffer>& outSections) = 0;
  // Appends the section's keys in slot order; nothing for a missing section.
  virtual void GetKeys(const GBuffer& inSection, GArray<GBuffer>& outKeys) = 0;
  // Empties outPairs and copies the section's pairs into it.
  virtual void GetSection(const GBuffer& inSection, GHashMap<GBuffer, GString>& outPairs) = 0;
  virtual void RemoveKey(const GBuffer& inSection, const GBuffer& inKey) = 0;
  // SetValue of every pair of inSource; pairs that inSource does not hold stay.
  virtual void CopyFrom(GSettingsInterface& inSource) = 0;
};
