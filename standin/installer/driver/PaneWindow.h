// The pane's page in a small window of the Installer's: the title, the pane's controls as Qt widgets, and the
// Installer's Go Back and Continue buttons.
#pragma once

#include <functional>
#include <string>

#include <QWidget>

class QCloseEvent;
class QComboBox;
class QLabel;
class QPushButton;

namespace installer {

class PaneDriver;

// How the window ended: the pane let the user go forward or back, the window was closed without that, or it
// never came on the screen.
enum class WindowOutcome { kLeftForward, kLeftBack, kClosed, kNeverShown };

// Shows the pane's controls and works them as the user does: picking in the list, Browse (the open panel takes
// its scripted answer, or cancels without one), Go Back and Continue (shouldExitPane; the window closes when
// the pane lets the user go). The last alert shows under the controls. Made only while a QApplication exists;
// no exception leaves its handlers.
class PaneWindow : public QWidget {
public:
  explicit PaneWindow(PaneDriver& inDriver);

  // Shows the pane's controls as they are now.
  void Refresh();
  // How the user left so far: kClosed until the pane let them go.
  WindowOutcome GetOutcome() const { return mOutcome; }
  // inAction runs each time the window has closed, however it was closed (its button, the window manager).
  void SetOnClosed(std::function<void()> inAction) { mOnClosed = std::move(inAction); }
  QPushButton& GoBackButton() { return *mGoBack; }
  QPushButton& ContinueButton() { return *mContinue; }

protected:
  void closeEvent(QCloseEvent* inEvent) override;

private:
  void Leave(bool inForward);

  PaneDriver& mDriver;
  QLabel* mTitle;
  QComboBox* mInstallations;
  QPushButton* mBrowse;
  QLabel* mPath;
  QLabel* mAlert;
  QPushButton* mGoBack;
  QPushButton* mContinue;
  WindowOutcome mOutcome = WindowOutcome::kClosed;
  std::function<void()> mOnClosed;
};

// Who answers the window: the user, or the program, which clicks Continue or Go Back once the window is on the
// screen and closes the window itself when the pane does not let the user go.
enum class WindowAnswer { kByUser, kContinue, kGoBack };

// Shows the window and runs the event loop until the window has closed (the pane let the user leave, or it was
// closed); an answered window that does not come on the screen within 10 s is closed as kNeverShown.
WindowOutcome RunPaneWindow(PaneDriver& inDriver, WindowAnswer inAnswer);
// Shows the window, grabs it from the screen once it is shown (drawn by itself on a platform without a screen)
// and writes the picture as a PNG file; false when it did not show or the file cannot be written.
bool SavePaneScreenshot(PaneDriver& inDriver, const std::string& inPath);

}  // namespace installer
