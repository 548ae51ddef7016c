// The pane's page in a window.
#include "PaneWindow.h"

#include <exception>
#include <iostream>

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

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
  auto* back = new QPushButton(QStringLiteral("Go Back"), this);
  auto* next = new QPushButton(QStringLiteral("Continue"), this);
  buttons->addWidget(back);
  buttons->addWidget(next);
  layout->addLayout(buttons);

  QObject::connect(mInstallations, QOverload<int>::of(&QComboBox::activated), this, [this](int inIndex) {
    Guarded([&] { mDriver.ChooseInstallation(inIndex); });
    Refresh();
  });
  QObject::connect(mBrowse, &QPushButton::clicked, this, [this] {
    Guarded([&] { mDriver.ClickBrowse(); });
    Refresh();
  });
  QObject::connect(back, &QPushButton::clicked, this, [this] { Leave(false); });
  QObject::connect(next, &QPushButton::clicked, this, [this] { Leave(true); });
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
  Guarded([&] { mLeft = mDriver.Exit(inForward ? InstallerDirectionForward : InstallerDirectionBackward); });
  Refresh();
  if (mLeft)
    close();
}

void RunPaneWindow(PaneDriver& inDriver) {
  PaneWindow window(inDriver);
  window.setAttribute(Qt::WA_DeleteOnClose, false);
  window.show();
  QEventLoop loop;
  QObject::connect(qApp, &QApplication::lastWindowClosed, &loop, &QEventLoop::quit);
  loop.exec();
}

bool SavePaneScreenshot(PaneDriver& inDriver, const std::string& inPath) {
  PaneWindow window(inDriver);
  window.ensurePolished();
  window.adjustSize();
  return window.grab().save(QString::fromStdString(inPath), "PNG");
}

}  // namespace installer
