// The framework's language list and its file.
#include "core/GLanguageList.h"

#include "core/GDictText.h"
#include "core/GFileOutStream.h"
#include "core/GFileSystem.h"
#include "core/GHashMap.h"
#include "core/GPlatform.h"
#include "core/GText2BinStream.h"
#include "core/GUnicodeEncoding.h"

namespace {

GLanguageList* sInstance = nullptr;

}  // namespace

GLanguageList::GLanguageList(const GPathName& inPath)
    : mPath(inPath), mNonJapanese(GPlatform::IsPreferredLanguageNonJapanese()) {}

GLanguageList::~GLanguageList() = default;

// The new list is installed first, then the old one is saved and deleted. If Save throws, the old
// list is still deleted and the exception passes on. Passing the current list again does nothing.
void GLanguageList::SetInstance(GLanguageList* inList) {
  GLanguageList* previous = sInstance;
  if (previous == inList)
    return;
  sInstance = inList;
  if (previous == nullptr)
    return;
  try {
    previous->Save();
  } catch (...) {
    delete previous;
    throw;
  }
  delete previous;
}

GLanguageList* GLanguageList::GetInstance() { return sInstance; }

void GLanguageList::AddRecord(const Record& inRecord) { mRecords.Append(inRecord); }

// With no path nothing is written, and an existing file that is locked is left untouched.
void GLanguageList::Save() {
  if (mPath.IsEmpty())
    return;
  if (GFileSystem::IsFile(mPath) && GFileSystem::IsLocked(mPath))
    return;
  GFileOutStream file(mPath, true);
  GText2BinStream text(file, GUnicodeEncoding::GetInstance());
  for (i32 i = 0; i < mRecords.mCount; ++i) {
    const Record& record = mRecords[i];
    // Each record is written as its own dictionary block of four keys, in the record order.
    GHashMap<GBuffer, GString> block;
    // The path is stored in its HFS form.
    block.Insert(GBuffer("PathName"), record.mPath.GetHFSPath());
    block.Insert(GBuffer("LanguageID"), record.mLanguageID);
    block.Insert(GBuffer("LanguageNameRomanScript"), record.mNameRomanScript);
    block.Insert(GBuffer("LanguageNameJapaneseScript"), record.mNameJapaneseScript);
    GDictText::Write(block, text);
  }
  text.Flush();
}
