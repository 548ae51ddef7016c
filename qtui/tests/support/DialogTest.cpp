// The dialog tests' fixture and recording sink.
#include "DialogTest.h"

#include <QFile>

#include "core/GASCIIEncoding.h"
#include "core/GFileSystem.h"
#include "core/GPathName.h"
#include "core/GSpecialFolderID.h"
#include "core/GString.h"
#include "qtui/GQUI.h"
#include "qtui/GQUIUserMessage.h"

namespace testsupport {

namespace {

// Records are kept in ASCII so that tests compare them with plain string literals.
std::string Text(const GString& inText) { return inText.ToStdString(GASCIIEncoding::GetInstance()); }

}  // namespace

void RecordingUserMessage::ShowError(const GString& inTitle, const GString& inText) {
  mCalls.push_back({"ShowError", Text(inTitle), Text(inText)});
}

bool RecordingUserMessage::ShowWarning(const GString& inTitle, const GString& inText) {
  mCalls.push_back({"ShowWarning", Text(inTitle), Text(inText)});
  // The test sets this answer; it is false unless changed.
  return mWarningAnswer;
}

// The base runs first, because mRoot comes from it.
void DialogTest::SetUp() {
  HomeFolderTest::SetUp();
  // The plug-in folder is set to mRoot, which puts UIGeometrySettingsQt5.ini there.
  GFileSystem::SetSpecialFolder(kPlugInPrefsFolder, GPathName(mRoot.c_str()));
  mMessages = new RecordingUserMessage;
  GUserMessage::SetInstance(mMessages);
  GQUI::SetHostHooks(GQUI::HostHooks());
}

void DialogTest::TearDown() {
  GQUI::SetHostHooks(GQUI::HostHooks());
  // The toolkit's own sink goes back in, so the next test starts from the usual instance.
  GUserMessage::SetInstance(new GQUIUserMessage);
  // Cleared because the recording sink is no longer installed.
  mMessages = nullptr;
  GFileSystem::ClearSpecialFolders();
  HomeFolderTest::TearDown();
}

QByteArray DialogTest::GeometryFileBytes() const {
  QFile file(QString::fromStdString(mRoot + "/UIGeometrySettingsQt5.ini"));
  // A missing or unreadable file gives empty bytes.
  if (!file.open(QIODevice::ReadOnly))
    return QByteArray();
  return file.readAll();
}

}  // namespace testsupport
