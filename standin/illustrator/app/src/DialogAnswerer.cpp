// The user in front of a plug-in's modal windows.
#include "DialogAnswerer.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QValidator>

#include "HostInterrupt.h"
#include "HostRecord.h"

namespace aihost {

namespace {

// Each timer tick looks at the active modal window once, so a queued click, a hold file appearing
// or a give-up deadline is noticed within about this many milliseconds.
constexpr int kLookEveryMilliseconds = 20;

std::string Utf8(const QString& inText) { return inText.toUtf8().toStdString(); }

// The window title wrapped in double quotes for report lines: a window titled Export is written as
// "Export", quotes included.
std::string Title(const QWidget* inWindow) { return "\"" + Utf8(inWindow->windowTitle()) + "\""; }

// Clicks inButton from the event loop, once the caller has returned.
void ClickLater(QAbstractButton* inButton) {
  // The call is queued, so it runs from whichever event loop is running then, which is the modal
  // window's own loop; the QPointer check skips the click when the button was destroyed before the
  // queued call runs.
  QMetaObject::invokeMethod(
      inButton,
      [button = QPointer<QAbstractButton>(inButton)] {
        if (button != nullptr)
          button->click();
      },
      Qt::QueuedConnection);
}

// Returns nullptr only when the box has no buttons at all; Answer then returns false, and
// timerEvent gives up on the box once it is late.
QAbstractButton* MessageBoxAnswer(QMessageBox* inBox) {
  if (QAbstractButton* button = inBox->defaultButton())
    return button;
  if (QAbstractButton* button = inBox->escapeButton())
    return button;
  return inBox->buttons().isEmpty() ? nullptr : inBox->buttons().first();
}

// The enabled line edits of inWindow that check what is typed, without those inside spin boxes.
QList<QLineEdit*> RangeFields(QWidget* inWindow) {
  QList<QLineEdit*> fields;
  // A spin box keeps its own internal line edit as a child, so checking the edit's parent widget
  // leaves those out; disabled edits and edits without a validator are skipped as well.
  for (QLineEdit* edit : inWindow->findChildren<QLineEdit*>()) {
    if (edit->isEnabled() && edit->validator() != nullptr &&
        qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) == nullptr)
      fields.append(edit);
  }
  return fields;
}

// The page range that inWindow's choice stands at: the text of its range field while the range choice (button 1
// of its button group) is checked; empty while it exports every page.
std::string ChosenRange(QWidget* inWindow) {
  // Only the first QButtonGroup found under inWindow is consulted, and only the first range field
  // is read.
  auto* group = inWindow->findChild<QButtonGroup*>();
  if (group == nullptr || group->button(1) == nullptr || !group->button(1)->isChecked())
    return std::string();
  const QList<QLineEdit*> fields = RangeFields(inWindow);
  return fields.isEmpty() ? std::string() : Utf8(fields.first()->text());
}

}  // namespace

// The timer starts here, so looks begin as soon as the event loop runs; the destructor's killTimer
// ends them.
DialogAnswerer::DialogAnswerer(AnswerPlan inPlan, std::ostream& ioOut, HostRecord* ioRecord)
    : mPlan(std::move(inPlan)), mOut(ioOut), mRecord(ioRecord), mTimer(startTimer(kLookEveryMilliseconds)) {}

DialogAnswerer::~DialogAnswerer() { killTimer(mTimer); }

void DialogAnswerer::timerEvent(QTimerEvent*) {
  QWidget* window = QApplication::activeModalWidget();
  if (window == nullptr || !window->isVisible())
    return;
  Seen& seen = Look(window);
  if (seen.mClosed)
    return;
  // Checked before mAnswer, so windows are closed on interruption in watching mode too.
  if (InterruptSignal() != 0) {
    Write("  closed " + Title(window) + ": the host was interrupted");
    if (mRecord != nullptr)
      mRecord->AddClosed(Utf8(window->windowTitle()), "interrupted");
    Close(seen);
    return;
  }
  if (!mPlan.mAnswer)
    return;
  // mSince is the first sighting, reset to the click time by a successful answer. With the default
  // 10000 ms, a held dialog is given up 10 s after it first appeared, and an answered one 10 s
  // after its click was queued if it is still the active modal window.
  const bool late = Clock::now() - seen.mSince > mPlan.mGiveUpAfter;
  if (seen.mAnswered) {
    if (late)
      GiveUp(seen);
    return;
  }
  // Message boxes and windows without a button box are never held; the file's existence is checked
  // again on every tick, so creating it releases the dialog on the next look.
  const bool holds = !mPlan.mHoldFile.empty() && qobject_cast<QMessageBox*>(window) == nullptr &&
                     window->findChild<QDialogButtonBox*>() != nullptr &&
                     !QFileInfo::exists(QString::fromStdString(mPlan.mHoldFile));
  // mHeld makes the holding line appear only once per window.
  if (holds && !seen.mHeld) {
    seen.mHeld = true;
    Write("  holding " + Title(window) + " until " + mPlan.mHoldFile + " exists");
  }
  // When Answer fails, or the window is held, the code falls through to the late check and the
  // window is eventually given up.
  if (!holds && Answer(window)) {
    seen.mAnswered = true;
    seen.mSince = Clock::now();
    return;
  }
  if (late)
    GiveUp(seen);
}

DialogAnswerer::Seen& DialogAnswerer::Look(QWidget* inWindow) {
  // Dropping entries whose window was destroyed keeps the list short, and a new window created at
  // a reused address gets a fresh entry instead of the old one's flags.
  mSeen.erase(std::remove_if(mSeen.begin(), mSeen.end(), [](const Seen& inSeen) { return inSeen.mWindow.isNull(); }),
              mSeen.end());
  for (Seen& seen : mSeen) {
    if (seen.mWindow.data() == inWindow)
      return seen;
  }
  // Reporting happens here, on first sight, before any answer. The returned reference is only
  // valid until the next Look, which may erase from or push to mSeen.
  Report(inWindow);
  mSeen.push_back(Seen{inWindow, Clock::now()});
  return mSeen.back();
}

void DialogAnswerer::Report(QWidget* inWindow) {
  if (auto* box = qobject_cast<QMessageBox*>(inWindow)) {
    Write("  message " + Title(box) + ": " + Utf8(box->text()));
    if (mRecord != nullptr)
      mRecord->AddMessage(Utf8(box->windowTitle()), Utf8(box->text()));
    return;
  }
  auto* dialog = qobject_cast<QDialog*>(inWindow);
  // In answering mode Answer writes the dialog's line itself, so the finished hook is only needed
  // while watching.
  if (mPlan.mAnswer || dialog == nullptr || dialog->findChild<QDialogButtonBox*>() == nullptr)
    return;
  // The user's answer is only known when the dialog finishes, so the line and the record entry are
  // written then, with the range read from the dialog's state at that moment; using this as the
  // context disconnects the hook if the answerer is destroyed first.
  connect(dialog, &QDialog::finished, this, [this, dialog = QPointer<QDialog>(dialog)](int inResult) {
    const bool accepted = inResult == QDialog::Accepted;
    Write("  answered " + Title(dialog) + " with " + (accepted ? "OK" : "Cancel"));
    if (mRecord != nullptr)
      mRecord->AddDialog(Utf8(dialog->windowTitle()), accepted ? "ok" : "cancel", ChosenRange(dialog));
  });
}

bool DialogAnswerer::Answer(QWidget* inWindow) {
  if (auto* box = qobject_cast<QMessageBox*>(inWindow)) {
    QAbstractButton* button = MessageBoxAnswer(box);
    if (button == nullptr)
      return false;
    ClickLater(button);
    return true;
  }
  auto* buttons = inWindow->findChild<QDialogButtonBox*>();
  if (buttons == nullptr)
    return false;
  bool refused = false;
  if (!mPlan.mPages.empty()) {
    // The range choice is clicked before the fields are collected because RangeFields skips
    // disabled edits, and a field enabled only while that choice is checked would otherwise be
    // missed.
    if (auto* group = inWindow->findChild<QButtonGroup*>(); group != nullptr && group->button(1) != nullptr)
      group->button(1)->click();
    for (QLineEdit* edit : RangeFields(inWindow)) {
      // A fresh copy is made for each edit because validate may change both the text and the
      // position. Only Acceptable counts: an Intermediate result refuses the range, and the text
      // set is the validated one.
      QString range = QString::fromStdString(mPlan.mPages);
      int position = 0;
      if (edit->validator()->validate(range, position) == QValidator::Acceptable)
        edit->setText(range);
      else
        refused = true;
    }
  }
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  const bool okEnabled = ok != nullptr && ok->isEnabled();
  const bool accept = okEnabled && !refused && !mPlan.mCancel;
  QPushButton* button = accept ? ok : buttons->button(QDialogButtonBox::Cancel);
  if (button == nullptr)
    return false;
  if (refused)
    Write("  " + Title(inWindow) + " refused the page range \"" + mPlan.mPages + "\"");
  Write("  answered " + Title(inWindow) + " with " + (accept ? "OK" : okEnabled ? "Cancel" : "Cancel: OK is disabled"));
  if (mRecord != nullptr) {
    // The first match wins: refused, then ok, then cancel, then ok-disabled. So mCancel with OK
    // disabled is recorded as "ok-disabled", and a refused range records the plan's text, because
    // the field was left as it was.
    const char* answer = refused ? "range-refused" : accept ? "ok" : okEnabled ? "cancel" : "ok-disabled";
    mRecord->AddDialog(Utf8(inWindow->windowTitle()), answer, refused ? mPlan.mPages : ChosenRange(inWindow));
  }
  // The click is queued last, so the answered line is written before anything the click opens.
  ClickLater(button);
  return true;
}

void DialogAnswerer::GiveUp(Seen& ioSeen) {
  QWidget* window = ioSeen.mWindow.data();
  Write("  gave up on " + Title(window) + " after " + std::to_string(mPlan.mGiveUpAfter.count()) + " ms");
  mGaveUpOn.push_back(Utf8(window->windowTitle()));
  if (mRecord != nullptr)
    mRecord->AddClosed(Utf8(window->windowTitle()), "unanswered");
  Close(ioSeen);
}

void DialogAnswerer::Close(Seen& ioSeen) {
  // mClosed is set at once so later ticks skip the window while the queued close is pending, and
  // no second close or record entry is made.
  ioSeen.mClosed = true;
  QMetaObject::invokeMethod(
      ioSeen.mWindow.data(),
      [window = ioSeen.mWindow] {
        if (window == nullptr)
          return;
        // A dialog is rejected so that its exec returns as a Cancel would; any other window is
        // simply closed.
        if (auto* dialog = qobject_cast<QDialog*>(window.data()))
          dialog->reject();
        else
          window->close();
      },
      Qt::QueuedConnection);
}

void DialogAnswerer::Write(const std::string& inLine) {
  mOut << inLine << "\n";
  // Flushing after every line makes each line reach the stream as it happens, in the order events
  // occurred.
  mOut.flush();
}

}  // namespace aihost
