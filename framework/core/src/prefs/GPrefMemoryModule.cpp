/*
 * Keeps preferences only in memory: mSaved holds the stored sections, Load copies them into the
 * working mSections, and Save copies changed working sections back, so a reload discards unsaved
 * changes.
 */
#include "core/GPrefMemoryModule.h"

#include "core/GDictBufferReader.h"
#include "core/GMemoryInStream.h"

GPrefMemoryModule::GPrefMemoryModule() : GPrefModule(nullptr) { Load(); }

GPrefMemoryModule::GPrefMemoryModule(const GString& inText) : GPrefModule(nullptr) {
  const GBuffer& bytes = inText.GetBuffer();
  GMemoryInStream stream(&bytes);
  GDictBufferReader<GBuffer, GString> reader(mSaved);
  reader.Parse(stream, inText.GetEncoding());
  Load();
}

GPrefMemoryModule::~GPrefMemoryModule() = default;

void GPrefMemoryModule::Load() {
  mDirty = false;
  mSections = mSaved;
}

void GPrefMemoryModule::Save() {
  if (!mDirty)
    return;
  mSaved = mSections;
  mDirty = false;
}
