// The pane's page in a small window of the Installer's: the title, the pane's controls as Qt widgets, and the
// Installer's Go Back and Continue buttons.
#pragma once

#include <string>

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace installer {

class PaneDriver;

// Shows the pane's controls and works them as the user does: picking in the list, Browse (the open panel takes
// its scripted answer, or cancels without one), Go Back and Continue (shouldExitPane; the window closes when
// the pane lets the user go). The last alert shows under the controls. Made only while a QApplication exists;
// no exception leaves its handlers.
class PaneWindow : public QWidget {
public:
  explicit PaneWindow(PaneDriver& inDriver);

  // Shows the pane's controls as they are now.
  void Refresh();
  // Whether the pane let the user leave.
  bool HasLeft() const { return mLeft; }

private:
  void Leave(bool inForward);

  PaneDriver& mDriver;
  QLabel* mTitle;
  QComboBox* mInstallations;
  QPushButton* mBrowse;
  QLabel* mPath;
  QLabel* mAlert;
  bool mLeft = false;
};

// Shows the window until the pane lets the user leave or the window is closed.
void RunPaneWindow(PaneDriver& inDriver);
// Draws the window into a PNG file; false when it cannot be written.
bool SavePaneScreenshot(PaneDriver& inDriver, const std::string& inPath);

}  // namespace installer
