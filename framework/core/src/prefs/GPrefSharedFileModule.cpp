#include "core/GPrefSharedFileModule.h"

#include "core/GDictBufferReader.h"
#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GExceptionContext.h"
#include "core/GFileOutStream.h"
#include "core/GFileSystem.h"
#include "core/GLockFile.h"
#include "core/GLockFileGuard.h"

namespace {

// "Data is structured improperly".

}  // namespace

GPrefSharedFileModule::GPrefSharedFileModule(const GPathName& inPath, GEncoding* inEncoding)
    : GPrefModule(inEncoding), mPath(inPath), mWhole(true) {
  try {
    GPrefSharedFileModule::Load();
  } catch (const GException&) {
    mSections.RemoveAll();
    mDirty = false;
    mWhole = false;
  }
}

GPrefSharedFileModule::~GPrefSharedFileModule() = default;

void GPrefSharedFileModule::GetLockFilePath(GPathName& outPath) const {
  outPath = mPath;
  GString extension = mPath.GetExtension();
  extension += GString("lock");
  outPath.SetExtension(extension);
}

void GPrefSharedFileModule::ReadFile() {
  mDirty = false;
  mSections.RemoveAll();
  mWhole = false;
  GDictBufferReader<GBuffer, GString> reader(mSections);
  reader.ParseFile(mPath, nullptr);
  mWhole = reader.IsWhole();
}

void GPrefSharedFileModule::WriteFile() {
  {
    GFileOutStream stream(mPath, true);
    WriteText(stream, mEncoding);
  }
  mDirty = false;
}

void GPrefSharedFileModule::Load() {
  mDirty = false;
  mSections.RemoveAll();
  mWhole = true;
  if (!GFileSystem::IsFileNoThrow(mPath))
    return;
  GPathName lockPath;
  GetLockFilePath(lockPath);
  GLockFileGuard guard(lockPath, GLockFile::kShared, true);
  ReadFile();
}

void GPrefSharedFileModule::Save() {
  if (!mDirty)
    return;
  // The other process expects the file rewritten in place while the lock file is held exclusively.
  GPathName lockPath;
  GetLockFilePath(lockPath);
  GLockFileGuard guard(lockPath, GLockFile::kExclusive, true);
  WriteFile();
}

bool GPrefSharedFileModule::Update(const std::function<bool()>& inChange) {
  GPathName lockPath;
  GetLockFilePath(lockPath);
  // One lock for the read and the write: a second lock object on the same lock file would share this
  // process's record lock, and closing it would drop it.
  GLockFileGuard guard(lockPath, GLockFile::kExclusive, true);
  ReadFile();
  if (!mWhole) {
    GExceptionContextScope context(mPath);
    throw GSimpleException(GError::kBadlyStructuredData);
  }
  if (!inChange())
    return false;
  WriteFile();
  return true;
}
