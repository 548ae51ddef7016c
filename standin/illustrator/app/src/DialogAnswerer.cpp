// The user in front of a plug-in's modal windows.
#include "DialogAnswerer.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace aihost {

namespace {

constexpr int kLookEveryMilliseconds = 20;

std::string Utf8(const QString& inText) { return inText.toUtf8().toStdString(); }

}  // namespace

DialogAnswerer::DialogAnswerer(std::string inPages, std::ostream& ioOut)
    : mPages(std::move(inPages)), mOut(ioOut), mTimer(startTimer(kLookEveryMilliseconds)) {}

DialogAnswerer::~DialogAnswerer() { killTimer(mTimer); }

void DialogAnswerer::timerEvent(QTimerEvent*) {
  QWidget* window = QApplication::activeModalWidget();
  if (window != nullptr && window->isVisible() && !WasAnswered(window))
    Answer(window);
}

bool DialogAnswerer::WasAnswered(const QWidget* inWindow) const {
  for (const QPointer<QWidget>& answered : mAnswered) {
    if (answered.data() == inWindow)
      return true;
  }
  return false;
}

void DialogAnswerer::Answer(QWidget* inWindow) {
  if (auto* box = qobject_cast<QMessageBox*>(inWindow)) {
    QAbstractButton* button = box->defaultButton();
    if (button == nullptr)
      button = box->escapeButton();
    if (button == nullptr && !box->buttons().isEmpty())
      button = box->buttons().first();
    if (button == nullptr)
      return;
    mAnswered.emplace_back(inWindow);
    mOut << "  message \"" << Utf8(box->windowTitle()) << "\": " << Utf8(box->text()) << "\n";
    button->click();
    return;
  }
  auto* buttons = inWindow->findChild<QDialogButtonBox*>();
  if (buttons == nullptr)
    return;
  if (!mPages.empty()) {
    if (auto* group = inWindow->findChild<QButtonGroup*>(); group != nullptr && group->button(1) != nullptr)
      group->button(1)->click();
    for (QLineEdit* edit : inWindow->findChildren<QLineEdit*>()) {
      if (edit->isEnabled() && edit->validator() != nullptr &&
          qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) == nullptr)
        edit->setText(QString::fromStdString(mPages));
    }
  }
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  const bool accept = ok != nullptr && ok->isEnabled();
  QPushButton* button = accept ? ok : buttons->button(QDialogButtonBox::Cancel);
  if (button == nullptr)
    return;
  mAnswered.emplace_back(inWindow);
  mOut << "  answered \"" << Utf8(inWindow->windowTitle()) << "\" with " << (accept ? "OK" : "Cancel") << "\n";
  mOut.flush();
  button->click();
}

}  // namespace aihost
