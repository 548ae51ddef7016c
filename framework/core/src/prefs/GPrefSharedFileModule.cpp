#include "core/GPrefSharedFileModule.h"

#include "core/GDictBufferReader.h"
#include "core/GException.h"
#include "core/GFileOutStream.h"
#include "core/GFileSystem.h"
#include "core/GLockFile.h"
#include "core/GLockFileGuard.h"

GPrefSharedFileModule::GPrefSharedFileModule(const GPathName& inPath, GEncoding* inEncoding)
    : GPrefModule(inEncoding), mPath(inPath) {
  try {
    GPrefSharedFileModule::Load();
  } catch (const GException&) {
    mSections.RemoveAll();
    mDirty = false;
  }
}

GPrefSharedFileModule::~GPrefSharedFileModule() = default;

void GPrefSharedFileModule::GetLockFilePath(GPathName& outPath) const {
  outPath = mPath;
  GString extension = mPath.GetExtension();
  extension += GString("lock");
  outPath.SetExtension(extension);
}

void GPrefSharedFileModule::Load() {
  mDirty = false;
  mSections.RemoveAll();
  if (!GFileSystem::IsFileNoThrow(mPath))
    return;
  GPathName lockPath;
  GetLockFilePath(lockPath);
  GLockFileGuard guard(lockPath, GLockFile::kShared, true);
  GDictBufferReader<GBuffer, GString> reader(mSections);
  reader.ParseFile(mPath, nullptr);
}

void GPrefSharedFileModule::Save() {
  if (!mDirty)
    return;
  // The other process expects the file rewritten in place while the lock file is held exclusively.
  GPathName lockPath;
  GetLockFilePath(lockPath);
  GLockFileGuard guard(lockPath, GLockFile::kExclusive, true);
  {
    GFileOutStream stream(mPath, true);
    WriteText(stream, mEncoding);
  }
  mDirty = false;
}
