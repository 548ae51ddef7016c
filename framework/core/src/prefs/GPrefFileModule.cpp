#include "core/GPrefFileModule.h"

#include "core/GConsumeError.h"
#include "core/GDictBufferReader.h"
#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GExceptionContext.h"
#include "core/GFileOutStream.h"
#include "core/GFileSystem.h"
#include "core/GStringID.h"
#include "core/GUserMessage.h"
#include "platform/PMacFileSystem.h"

namespace {

// Tells the user once which file holds what a load could not read.
void TellKept(const GPathName& inFile, const GPathName& inKept) {
  GConsumeError("the file is kept and the save is done; only the notice is lost", [&] {
    GStringID text(GError::kPrefsFileKept);
    text.AddStringArg(inFile.GetPOSIXPath());
    text.AddStringArg(inKept.GetPOSIXPath());
    GUserMessage::GetInstance().ShowInformation(GString(), text.ToString());
  });
}

}  // namespace

GPrefFileModule::GPrefFileModule(const GPathName& inPath, GEncoding* inEncoding)
    : GPrefModule(inEncoding), mPath(inPath), mWhole(false) {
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
  mWhole = false;
  GDictBufferReader<GBuffer, GString> reader(mSections);
  // The file a save writes is the one read, wherever the links on the way lead.
  reader.ParseFile(PMacFileSystem::GetLinkedFile(mPath), mEncoding);
  mWhole = reader.IsWhole();
}

void GPrefFileModule::Save() {
  if (!mDirty)
    return;
  GExceptionContextScope context(mPath);
  // A link stays a link: the file it leads to is written. The text goes to a file of this save's own beside it,
  // which takes its place only once it is complete.
  const GPathName file = PMacFileSystem::GetLinkedFile(mPath);
  const GPathName folder = file.GetContainingFolder();
  if (!GFileSystem::IsFolder(folder))
    GFileSystem::CreateFolder(folder);
  GPathName temporary;
  PMacFileSystem::CreateTemporaryFileBeside(file, temporary);
  GPathName kept;
  try {
    {
      GFileOutStream stream(temporary, true);
      WriteText(stream, mEncoding);
    }
    // What the load could not read is not cut away: the old file stays beside the new one.
    if (!mWhole)
      PMacFileSystem::KeepFileBeside(file, kept);
    PMacFileSystem::ReplaceItem(file, temporary);
  } catch (...) {
    GFileSystem::DeleteFileNoThrow(temporary);
    throw;
  }
  mDirty = false;
  mWhole = true;
  PMacFileSystem::RemoveStaleTemporaryFiles(file);
  if (!kept.IsEmpty())
    TellKept(file, kept);
}

void GPrefFileModule::SetPathName(const GPathName& inPath) {
  mPath = inPath;
  // The file at the new path was never read: the whole store takes its place.
  mWhole = true;
  mDirty = true;
  Save();
}
