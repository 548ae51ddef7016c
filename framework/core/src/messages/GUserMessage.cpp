// The silent user-message sink and the installed sink.
#include "core/GUserMessage.h"

#include "core/GBuffer.h"
#include "core/GPathName.h"
#include "core/GString.h"

namespace {

// Created lazily by GetInstance as the base class. Its methods show nothing and return fixed
// answers.
GUserMessage* sInstance = nullptr;
bool sIsDefault = true;

}  // namespace

GUserMessage::~GUserMessage() = default;

// Confirm, ShowWarning and AskQuestion answer true. The open-file choosers also answer true but
// leave the path untouched.
bool GUserMessage::Confirm(const GString&, const GString&) { return true; }

void GUserMessage::ShowInformation(const GString&, const GString&) {}

void GUserMessage::ShowError(const GString&, const GString&) {}

bool GUserMessage::ShowWarning(const GString&, const GString&) { return true; }

bool GUserMessage::AskQuestion(const GString&, const GString&) { return true; }

bool GUserMessage::ChooseOpenFile(const GString&, const GFileType*, GPathName&) { return true; }

bool GUserMessage::ChooseOpenFileOfTypes(const GString&, const GArray<const GFileType*>&, GPathName&) { return true; }

// The list is emptied, so a true answer comes with no paths.
bool GUserMessage::ChooseOpenFiles(const GString&, const GFileType*, GArray<GPathName>& outPaths) {
  outPaths.RemoveAll();
  return true;
}

bool GUserMessage::ChooseOpenFilesOfTypes(const GString&, const GArray<const GFileType*>&,
                                          GArray<GPathName>& outPaths) {
  outPaths.RemoveAll();
  return true;
}

// The folder, save, preference and password prompts answer false.
bool GUserMessage::ChooseFolder(const GString&, GPathName&) { return false; }

bool GUserMessage::ChooseSaveFile(const GString&, const GString&, const GFileType*, GPathName&) { return false; }

bool GUserMessage::ShowPrefAlert(const GString&, const GString&, bool&, bool) { return false; }

bool GUserMessage::AskPassword(const GString&, const GString&, GBuffer& outPassword) {
  outPassword.SetLength(0);
  return false;
}

bool GUserMessage::AskNewPassword(const GString&, const GString&, GString& outPassword) {
  outPassword.Clear();
  return false;
}

GUserMessage& GUserMessage::GetInstance() {
  if (sInstance == nullptr)
    sInstance = new GUserMessage();
  return *sInstance;
}

// Deletes the previous sink unless it is the same pointer. Passing null deletes it and lets
// GetInstance create a fresh silent one. sIsDefault becomes true only for null.
void GUserMessage::SetInstance(GUserMessage* inMessage) {
  if (inMessage != sInstance) {
    GUserMessage* old = sInstance;
    sInstance = inMessage;
    delete old;
  }
  sIsDefault = inMessage == nullptr;
}

bool GUserMessage::IsDefaultInstance() { return sIsDefault; }
