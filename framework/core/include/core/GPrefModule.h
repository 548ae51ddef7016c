// GPrefModule: the in-memory preference store behind every preference module.
#pragma once

#include "core/GSettingsInterface.h"

class GOutStream;

// A section map (section name bytes to key bytes to value text) with a dirty flag, nested transactions and
// a load/save pair that ties it to a backing. No lock: one thread at a time. Destroying a module does not
// save it.
//
// The text form ("preferences text"): FF FE before UTF-16 text (nothing for other encodings), "#BEGINPREFS"
// NL, then for each section holding at least one key an empty line, the quoted section name and its
// dictionary block (GDictText), then an empty line and "#ENDPREFS" NL. Empty sections are not written.
class GPrefModule : public GSettingsInterface {
public:
  using Section = GHashMap<GBuffer, GString>;
  using SectionMap = GHashMap<GBuffer, Section>;

  ~GPrefModule() override;

  const GString& GetValue(const GBuffer& inSection, const GBuffer& inKey) override;
  void SetValue(const GBuffer& inSection, const GBuffer& inKey, const GString& inValue) override;
  bool HasKey(const GBuffer& inSection, const GBuffer& inKey) override;
  // Save.
  void Flush() override;
  // Load.
  void Reload() override;
  void BeginTransaction() override;
  bool IsDirty() override { return mDirty; }
  void SetDirty(bool inDirty) override { mDirty = inDirty; }
  void EndTransaction(bool inCommit) override;
  void SetValueKeepOnRollback(const GBuffer& inSection, const GBuffer& inKey, const GString& inValue) override;
  void RemoveSection(const GBuffer& inSection) override;
  void SetEncoding(GEncoding* inEncoding) override;
  void GetSections(GArray<GBuffer>& outSections) override;
  void GetKeys(const GBuffer& inSection, GArray<GBuffer>& outKeys) override;
  void GetSection(const GBuffer& inSection, Section& outPairs) override;
  void RemoveKey(const GBuffer& inSection, const GBuffer& inKey) override;
  void CopyFrom(GSettingsInterface& inSource) override;

  // Fills the store from the backing and clears the dirty flag.
  virtual void Load() = 0;
  // Writes the store to the backing when dirty, then clears the dirty flag (it stays set when this fails).
  virtual void Save() = 0;

  // Writes the whole store as preferences text in inEncoding (null: the system encoding), byte-order mark
  // included for the Unicode encoding.
  void WriteText(GOutStream& ioStream, GEncoding* inEncoding);

  GEncoding* GetEncoding() const { return mEncoding; }
  // The transaction depth (0 outside a transaction).
  u32 GetTransactionDepth() const { return mDepth; }

protected:
  explicit GPrefModule(GEncoding* inEncoding);

  // Inserts or replaces the pair in ioMap, creating the section when missing.
  static void SetInMap(SectionMap& ioMap, const GBuffer& inSection, const GBuffer& inKey, const GString& inValue);

  u32 mDepth;
  bool mCommit;
  SectionMap* mSnapshot;
  bool mDirty;
  bool mSavedDirty;
  SectionMap mSections;
  GEncoding* mEncoding;
};
