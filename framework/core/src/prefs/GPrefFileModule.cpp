#include "core/GPrefFileModule.h"

#include "core/GDictBufferReader.h"
#include "core/GException.h"
#include "core/GFileOutStream.h"
#include "core/GFileSystem.h"
#include "platform/PMacFileSystem.h"

GPrefFileModule::GPrefFileModule(const GPathName& inPath, GEncoding* inEncoding)
    : GPrefModule(inEncoding), mPath(inPath) {
  try {
    GPrefFileModule::Load();
  } catch (const GException&) {
    mSections.RemoveAll();
    mDirty = false;
  }
}

GPrefFileModule::~GPrefFileModule() = default;

void GPrefFileModule::Load() {
  mDirty = false;
  mSections.RemoveAll();
  GDictBufferReader<GBuffer, GString> reader(mSections);
  reader.ParseFile(mPath, mEncoding);
}

void GPrefFileModule::Save() {
  if (!mDirty)
    return;
  // The text goes to a file beside the old one, which is replaced only once the new one is complete.
  GPathName temporary(mPath);
  GString name = mPath.GetName();
  name += GString(".tmp");
  temporary.SetName(name);
  try {
    {
      GFileOutStream stream(temporary, true);
      WriteText(stream, mEncoding);
    }
    PMacFileSystem::ReplaceItem(mPath, temporary);
  } catch (...) {
    GFileSystem::DeleteFileNoThrow(temporary);
    throw;
  }
  mDirty = false;
}

void GPrefFileModule::SetPathName(const GPathName& inPath) {
  mPath = inPath;
  mDirty = true;
  Save();
}
