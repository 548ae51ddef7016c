/*
 * Base store of preference sections: a hash map from section name to a map of key bytes to text
 * values, used by the memory, file and shared-file modules. Setters mark the store dirty, so
 * Flush, which calls the subclass's Save, can skip a store that has not changed. BeginTransaction
 * and EndTransaction nest by depth; only the outermost pair takes a snapshot, and it restores that
 * snapshot unless some level committed. WriteText writes the sections in the #BEGINPREFS text form
 * through a buffering stream.
 */
#include "core/GPrefModule.h"

#include "core/GDictText.h"
#include "core/GEncoding.h"
#include "core/GOutStream.h"
#include "core/GText2BinStream.h"
#include "core/GUnicodeEncoding.h"

namespace {

// Gathers the many small pieces of a text into blocks, so that a file stream gets one write per block.
class BlockOutStream : public GOutStream {
public:
  explicit BlockOutStream(GOutStream& ioTarget) : mTarget(ioTarget) {}

  // Pieces are appended, and the block goes out in one write once it reaches kBlockSize, so a
  // block can pass 64 KiB by up to one piece's length.
  void Write(const GBuffer& inData) override {
    mBlock.Append(inData.mData, inData.mLength);
    if (mBlock.mLength >= kBlockSize)
      WriteBlock();
  }
  // Any partial block is sent before the target is flushed, so the last bytes of a text reach the
  // target only here.
  void Flush() override {
    WriteBlock();
    mTarget.Flush();
  }

private:
  static constexpr i32 kBlockSize = 64 * 1024;

  void WriteBlock() {
    if (mBlock.mLength == 0)
      return;
    mTarget.Write(mBlock);
    mBlock.SetLength(0);
  }

  GOutStream& mTarget;
  GBuffer mBlock;
};

}  // namespace

GSettingsInterface::~GSettingsInterface() = default;

// The module holds a reference on its encoding, released in the destructor; a null encoding takes
// no reference.
GPrefModule::GPrefModule(GEncoding* inEncoding)
    : mDepth(0), mCommit(false), mSnapshot(nullptr), mDirty(false), mSavedDirty(false), mEncoding(inEncoding) {
  if (mEncoding)
    mEncoding->AddRef();
}

GPrefModule::~GPrefModule() {
  delete mSnapshot;
  if (mEncoding)
    mEncoding->Release();
}

const GString& GPrefModule::GetValue(const GBuffer& inSection, const GBuffer& inKey) {
  i32 sectionSlot;
  if (mSections.Find(inSection, sectionSlot) < 0)
    return GString::kEmpty;
  const Section& section = mSections.ValueAt(sectionSlot);
  i32 slot;
  if (section.Find(inKey, slot) < 0)
    return GString::kEmpty;
  return section.ValueAt(slot);
}

// Creates the section on first use, and the second Find looks up the slot the new section landed
// in; Insert then adds or replaces the key's value.
void GPrefModule::SetInMap(SectionMap& ioMap, const GBuffer& inSection, const GBuffer& inKey, const GString& inValue) {
  i32 slot;
  if (ioMap.Find(inSection, slot) < 0) {
    ioMap.Insert(inSection, Section());
    ioMap.Find(inSection, slot);
  }
  ioMap.ValueAt(slot).Insert(inKey, inValue);
}

void GPrefModule::SetValue(const GBuffer& inSection, const GBuffer& inKey, const GString& inValue) {
  mDirty = true;
  SetInMap(mSections, inSection, inKey, inValue);
}

bool GPrefModule::HasKey(const GBuffer& inSection, const GBuffer& inKey) {
  i32 slot;
  if (mSections.Find(inSection, slot) < 0)
    return false;
  i32 keySlot;
  return mSections.ValueAt(slot).Find(inKey, keySlot) >= 0;
}

void GPrefModule::Flush() { Save(); }

void GPrefModule::Reload() { Load(); }

void GPrefModule::BeginTransaction() {
  // Only the outermost begin snapshots the sections and the dirty flag; nested begins only deepen
  // the count. The copy is made before the old snapshot is deleted.
  if (mDepth++ != 0)
    return;
  SectionMap* snapshot = new SectionMap(mSections);
  delete mSnapshot;
  mSnapshot = snapshot;
  mSavedDirty = mDirty;
  mCommit = false;
}

void GPrefModule::EndTransaction(bool inCommit) {
  // An end without a begin would wrap the depth and leave every later transaction open.
  if (mDepth == 0)
    return;
  // A commit at any nesting level commits the whole transaction: an inner EndTransaction(true)
  // followed by an outer EndTransaction(false) keeps the changes.
  mCommit = mCommit || inCommit;
  if (--mDepth != 0)
    return;
  // On rollback the sections and the dirty flag go back to their state at the outermost begin.
  if (!mCommit) {
    mSections = *mSnapshot;
    mDirty = mSavedDirty;
  }
  delete mSnapshot;
  mSnapshot = nullptr;
}

// The value also goes into the snapshot so that it survives a rollback, and mSavedDirty makes sure
// the restored store is still saved.
void GPrefModule::SetValueKeepOnRollback(const GBuffer& inSection, const GBuffer& inKey, const GString& inValue) {
  SetValue(inSection, inKey, inValue);
  if (mSnapshot) {
    SetInMap(*mSnapshot, inSection, inKey, inValue);
    mSavedDirty = true;
  }
}

void GPrefModule::RemoveSection(const GBuffer& inSection) {
  mDirty = true;
  mSections.Remove(inSection);
}

// AddRef comes before Release, so passing the current encoding again cannot free it in between.
void GPrefModule::SetEncoding(GEncoding* inEncoding) {
  if (inEncoding)
    inEncoding->AddRef();
  if (mEncoding)
    mEncoding->Release();
  mEncoding = inEncoding;
}

// Names are appended in the hash map's slot order, and outSections is not cleared first.
void GPrefModule::GetSections(GArray<GBuffer>& outSections) {
  for (i32 slot = 0; slot < mSections.mCapacity; ++slot)
    if (mSections.IsUsed(slot))
      outSections.Append(mSections.KeyAt(slot));
}

void GPrefModule::GetKeys(const GBuffer& inSection, GArray<GBuffer>& outKeys) {
  i32 sectionSlot;
  if (mSections.Find(inSection, sectionSlot) < 0)
    return;
  const Section& section = mSections.ValueAt(sectionSlot);
  for (i32 slot = 0; slot < section.mCapacity; ++slot)
    if (section.IsUsed(slot))
      outKeys.Append(section.KeyAt(slot));
}

// Unlike GetKeys, this clears outPairs first, so a missing section yields an empty result.
void GPrefModule::GetSection(const GBuffer& inSection, Section& outPairs) {
  outPairs.RemoveAll();
  i32 sectionSlot;
  if (mSections.Find(inSection, sectionSlot) < 0)
    return;
  const Section& section = mSections.ValueAt(sectionSlot);
  for (i32 slot = 0; slot < section.mCapacity; ++slot)
    if (section.IsUsed(slot))
      outPairs.Insert(section.KeyAt(slot), section.ValueAt(slot));
}

// The store is marked dirty even when the section or key is missing.
void GPrefModule::RemoveKey(const GBuffer& inSection, const GBuffer& inKey) {
  mDirty = true;
  i32 slot;
  if (mSections.Find(inSection, slot) >= 0)
    mSections.ValueAt(slot).Remove(inKey);
}

// Copies through SetValue, so source values overwrite matching keys and each copied pair marks the
// store dirty; sections and keys found only here stay.
void GPrefModule::CopyFrom(GSettingsInterface& inSource) {
  GArray<GBuffer> sections;
  inSource.GetSections(sections);
  Section pairs;
  for (i32 index = 0; index < sections.mCount; ++index) {
    inSource.GetSection(sections[index], pairs);
    for (i32 slot = 0; slot < pairs.mCapacity; ++slot)
      if (pairs.IsUsed(slot))
        SetValue(sections[index], pairs.KeyAt(slot), pairs.ValueAt(slot));
  }
}

void GPrefModule::WriteText(GOutStream& ioStream, GEncoding* inEncoding) {
  // Without an encoding every text would come out as no bytes at all and a save would empty the file: such
  // a module writes UTF-16 with its mark, which its own load (by mark or system encoding) reads back.
  if (inEncoding == nullptr)
    inEncoding = GUnicodeEncoding::GetInstance();
  BlockOutStream blocks(ioStream);
  GText2BinStream text(blocks, inEncoding);
  text.WriteText(GString("#BEGINPREFS"));
  text.WriteNewline();
  // Sections with no keys are skipped, so a section whose keys were all removed disappears from
  // the written text.
  for (i32 slot = 0; slot < mSections.mCapacity; ++slot) {
    if (!mSections.IsUsed(slot) || mSections.ValueAt(slot).mCount == 0)
      continue;
    text.WriteNewline();
    text.WriteQuoted(GDictText::KeyToText(mSections.KeyAt(slot)));
    text.WriteNewline();
    GDictText::Write(mSections.ValueAt(slot), text);
  }
  text.WriteNewline();
  text.WriteText(GString("#ENDPREFS"));
  text.WriteNewline();
  // Pushes out the last partial block and flushes the target stream.
  text.Flush();
}
