// Tests of the dialog window base on a real X server (Xvfb, started by ctest through xvfb-run): a window moved and
// closed in this process comes back with the same frame geometry in a second process, and a screenshot of the alert
// dialog is kept as an artefact of the run.
#include <cstdlib>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "core/GFileSystem.h"
#include "core/GPathName.h"
#include "core/GSpecialFolderID.h"
#include "core/GString.h"
#include "core/GTriState.h"
#include "qtui/GQUIPrefAlertDialogBase.h"
#include "qtui/GQUIWindow.h"
#include "support/ModalDriver.h"
#include "support/Screenshot.h"
#include "testing/TemporaryFolder.h"

// The window whose geometry the two processes share.
class X11GeometryWindow : public GQUIWindow {
  Q_OBJECT
public:
  // Both processes build this same class, so the frame the first one leaves is the one the second
  // looks for.
  X11GeometryWindow() : GQUIWindow(GString("Geometry on X11"), false, nullptr) {}
};

namespace {

// Each single wait; the child process gets six times this (60 s) in total, since it starts a whole
// test program of its own.
constexpr int kWaitMilliseconds = 10000;
// A set kChildFolder marks the second process; the parent's tests skip then, and the child skips
// without both variables.
const char* const kChildFolder = "SENDRIC_X11_GEOMETRY_FOLDER";
const char* const kChildFrame = "SENDRIC_X11_GEOMETRY_FRAME";

// Frames pass between the processes as text, such as "137,91,345,210" for a frame at (137, 91) of
// 345 by 210, and are compared as text.
QString FrameText(const QRect& inFrame) {
  return QStringLiteral("%1,%2,%3,%4").arg(inFrame.x()).arg(inFrame.y()).arg(inFrame.width()).arg(inFrame.height());
}

// Both processes point the preferences folder at the same temporary folder, so the child reads
// what the parent left there.
void UseGeometryFolder(const std::string& inFolder) {
  GFileSystem::SetSpecialFolder(kPlugInPrefsFolder, GPathName(inFolder.c_str()));
}

TEST(GQUIWindowOnX11, AMovedWindowComesBackWithItsFrameInASecondProcess) {
  if (std::getenv(kChildFolder) != nullptr)
    GTEST_SKIP() << "the second process runs only its own part";
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under an X server";
  testsupport::TemporaryFolder folder("sendric-x11");
  ASSERT_FALSE(folder.GetPath().empty());
  UseGeometryFolder(folder.GetPath());
  QRect frame;
  {
    X11GeometryWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kWaitMilliseconds));
    window.resize(333, 177);
    window.move(137, 91);
    // Moving is asynchronous under X11, so this waits until the frame actually stands at the new
    // place.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return window.frameGeometry().topLeft() == QPoint(137, 91); }, kWaitMilliseconds));
    // Read after the move, so the frame holds the size and decorations the server actually gave.
    frame = window.frameGeometry();
    window.close();
  }
  GFileSystem::ClearSpecialFolders();

  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QString::fromLatin1(kChildFolder), QString::fromStdString(folder.GetPath()));
  environment.insert(QString::fromLatin1(kChildFrame), FrameText(frame));
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  // Reruns this same test binary, filtered to the child suite; merged channels put its error
  // output into the failure message too.
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=GQUIWindowOnX11Child.*")});
  ASSERT_TRUE(child.waitForStarted(kWaitMilliseconds));
  const bool finished = child.waitForFinished(6 * kWaitMilliseconds);
  // On timeout the child is killed, and the wait after it lets the exit code and output settle
  // before they are read.
  if (!finished)
    child.kill();
  child.waitForFinished(kWaitMilliseconds);
  const QByteArray output = child.readAll();
  ASSERT_TRUE(finished) << output.toStdString();
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  // A run whose only test skips also exits with 0, so the count of passed tests is checked as
  // well.
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// The second process: the same window class restores the frame the first process left.
TEST(GQUIWindowOnX11Child, RestoresTheFrameGeometry) {
  const char* folder = std::getenv(kChildFolder);
  const char* expected = std::getenv(kChildFrame);
  if (folder == nullptr || expected == nullptr)
    GTEST_SKIP() << "started by GQUIWindowOnX11 as its second process";
  UseGeometryFolder(folder);
  X11GeometryWindow window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kWaitMilliseconds));
  // The restored frame may arrive after the window is exposed, so this polls until it matches or
  // the wait runs out.
  const bool restored = QTest::qWaitFor(
      [&] { return FrameText(window.frameGeometry()) == QString::fromLatin1(expected); }, kWaitMilliseconds);
  EXPECT_TRUE(restored);
  EXPECT_EQ(FrameText(window.frameGeometry()).toStdString(), expected);
  window.hide();
  GFileSystem::ClearSpecialFolders();
}

TEST(GQUIWindowOnX11, AScreenshotOfTheAlertDialogIsKept) {
  if (std::getenv(kChildFolder) != nullptr)
    GTEST_SKIP() << "the second process runs only its own part";
  testsupport::TemporaryFolder folder("sendric-x11");
  // This test also keeps its preferences in a temporary folder, cleared again at its end.
  UseGeometryFolder(folder.GetPath());
  const QString path = QStringLiteral(QTUI_TEST_ARTEFACTS "/alert-dialog.png");
  QDir().mkpath(QStringLiteral(QTUI_TEST_ARTEFACTS));
  QFile::remove(path);
  QImage shot;
  // Runs once the modal dialog is shown: it grabs the image first, then clicks OK, which is what
  // lets Run return kAccepted.
  testsupport::WhenModalShows([&shot](QWidget* inDialog) {
    shot = testsupport::GrabShownWindow(inDialog);
    inDialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  GTriState state = kTriStateShow;
  EXPECT_EQ(GQUIPrefAlertDialogBase::Run(GString("Sendric alert"), GString("The settings have changed."), GString(),
                                         GString(), GString("Don't show this message again"), true, true, false, state),
            GQUIPrefAlertDialogBase::kAccepted);
  ASSERT_FALSE(shot.isNull());
  ASSERT_TRUE(shot.save(path));
  // An image of a single colour would mean the grab caught an empty area rather than the dialog.
  EXPECT_TRUE(testsupport::ShowsMoreThanOneColour(shot)) << "the screenshot shows the dialog, not an empty area";
  GFileSystem::ClearSpecialFolders();
}

}  // namespace

#include "GQUIWindowOnX11Test.moc"
