// The pane's page in a window.
#include "PaneWindow.h"

#include <exception>
#include <iostream>

#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "InstallerTexts.h"
#include "PaneDriver.h"
#include "cocoa/Alert.h"

namespace installer {
namespace {

QString FromUTF8(const std::string& inText) {
  return QString::fromUtf8(inText.data(), static_cast<int>(inText.size()));
}

// Runs inAction and keeps any exception inside the handler: it is reported on the standard error, and the page
// stays as the pane left it.
template <class Action>
void Guarded(Action inAction) {
  try {
    inAction();
  } catch (const std::exception& inError) {
    std::cerr << "installerdriver: the pane's action failed: " << inError.what() << "\n";
  } catch (...) {
    std::cerr << "installerdriver: the pane's action failed\n";
  }
}

// How long an answered window or a picture waits for the window to come on the screen.
constexpr int kShowLimitMilliseconds = 10000;

bool IsExposed(const QWidget& inWindow) {
  return inWindow.windowHandle() != nullptr && inWindow.windowHandle()->isExposed();
}

// Runs the event loop until inWindow is on the screen, at most kShowLimitMilliseconds; whether it is.
bool WaitUntilExposed(QWidget& inWindow) {
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (IsExposed(inWindow))
      loop.quit();
  });
  QTimer::singleShot(kShowLimitMilliseconds, &loop, &QEventLoop::quit);
  check.start(10);
  if (!IsExposed(inWindow))
    loop.exec();
  return IsExposed(inWindow);
}

// Whether the platform draws on no screen (Qt's offscreen and minimal platforms).
bool HasNoScreen() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

}  // namespace

PaneWindow::PaneWindow(PaneDriver& inDriver) : mDriver(inDriver) {
  setWindowTitle(QStringLiteral("Installer"));
  auto* layout = new QVBoxLayout(this);
  mTitle = new QLabel(this);
  QFont titleFont = mTitle->font();
  titleFont.setBold(true);
  mTitle->setFont(titleFont);
  layout->addWidget(mTitle);
  auto* row = new QHBoxLayout;
  mInstallations = new QComboBox(this);
  mInstallations->setMinimumWidth(280);
  row->addWidget(mInstallations, 1);
  mBrowse = new QPushButton(this);
  row->addWidget(mBrowse);
  layout->addLayout(row);
  mPath = new QLabel(this);
  layout->addWidget(mPath);
  mAlert = new QLabel(this);
  mAlert->setWordWrap(true);
  layout->addWidget(mAlert);
  layout->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  mGoBack = new QPushButton(FromUTF8(InstallerText("Go Back")), this);
  mContinue = new QPushButton(FromUTF8(InstallerText("Continue")), this);
  buttons->addWidget(mGoBack);
  buttons->addWidget(mContinue);
  layout->addLayout(buttons);

  QObject::connect(mInstallations, QOverload<int>::of(&QComboBox::activated), this, [this](int inIndex) {
    Guarded([&] { mDriver.ChooseInstallation(inIndex); });
    Refresh();
  });
  QObject::connect(mBrowse, &QPushButton::clicked, this, [this] {
    Guarded([&] { mDriver.ClickBrowse(); });
    Refresh();
  });
  QObject::connect(mGoBack, &QPushButton::clicked, this, [this] { Leave(false); });
  QObject::connect(mContinue, &QPushButton::clicked, this, [this] { Leave(true); });
  resize(520, 200);
  Refresh();
}

void PaneWindow::Refresh() {
  mTitle->setText(FromUTF8(mDriver.GetTitle()));
  cocoa::ComboBox& box = mDriver.Installations();
  mInstallations->clear();
  for (const std::string& item : box.GetObjectValues())
    mInstallations->addItem(FromUTF8(item));
  mInstallations->setCurrentIndex(box.IndexOfSelectedItem());
  mInstallations->setToolTip(FromUTF8(box.GetToolTip()));
  mBrowse->setText(FromUTF8(mDriver.BrowseButton().GetTitle()));
  mPath->setText(FromUTF8(mDriver.PathText().GetStringValue()));
  const std::vector<cocoa::AlertRecord> alerts = cocoa::GetAlerts();
  mAlert->setText(alerts.empty() ? QString() : FromUTF8(alerts.back().mTitle + ": " + alerts.back().mMessage));
}

void PaneWindow::Leave(bool inForward) {
  bool left = false;
  Guarded([&] { left = mDriver.Exit(inForward ? InstallerDirectionForward : InstallerDirectionBackward); });
  Refresh();
  if (!left)
    return;
  mOutcome = inForward ? WindowOutcome::kLeftForward : WindowOutcome::kLeftBack;
  close();
}

void PaneWindow::closeEvent(QCloseEvent* inEvent) {
  QWidget::closeEvent(inEvent);
  if (inEvent->isAccepted() && mOnClosed)
    mOnClosed();
}

WindowOutcome RunPaneWindow(PaneDriver& inDriver, WindowAnswer inAnswer) {
  PaneWindow window(inDriver);
  QEventLoop loop;
  // The loop ends with the window: Qt's lastWindowClosed comes only inside QApplication::exec, never here.
  window.SetOnClosed([&loop] { loop.quit(); });
  window.show();
  if (inAnswer != WindowAnswer::kByUser) {
    if (!WaitUntilExposed(window)) {
      window.close();
      return WindowOutcome::kNeverShown;
    }
    // The click comes from the running loop, as the user's would; a refused exit leaves the window to close.
    QPushButton* button = inAnswer == WindowAnswer::kContinue ? &window.ContinueButton() : &window.GoBackButton();
    QTimer::singleShot(0, &window, [&window, button] {
      button->click();
      if (window.isVisible())
        window.close();
    });
  }
  if (window.isVisible())
    loop.exec();
  return window.GetOutcome();
}

bool SavePaneScreenshot(PaneDriver& inDriver, const std::string& inPath) {
  PaneWindow window(inDriver);
  window.show();
  if (!WaitUntilExposed(window))
    return false;
  QCoreApplication::processEvents();  // the first paint
  window.repaint();
  const QPixmap picture = HasNoScreen() ? window.grab() : window.screen()->grabWindow(window.winId());
  window.close();
  return !picture.isNull() && picture.save(QString::fromStdString(inPath), "PNG");
}

}  // namespace installer
