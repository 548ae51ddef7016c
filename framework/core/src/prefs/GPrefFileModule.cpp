#include "core/GPrefFileModule.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "core/GDictBufferReader.h"
#include "core/GException.h"
#include "core/GFileOutStream.h"
#include "core/GFileSystem.h"
#include "core/GUTF8Encoding.h"

namespace {

std::string POSIXBytes(const GPathName& inPath) {
  return inPath.GetPOSIXPath().ToStdString(GUTF8Encoding::GetInstance());
}

}  // namespace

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
    const std::string target = POSIXBytes(mPath);
    const std::string source = POSIXBytes(temporary);
    struct stat old;
    if (::stat(target.c_str(), &old) == 0)
      PUNIXSystemException::ThrowIfFailed(::chmod(source.c_str(), old.st_mode & 07777) == 0);
    PUNIXSystemException::ThrowIfFailed(std::rename(source.c_str(), target.c_str()) == 0);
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
