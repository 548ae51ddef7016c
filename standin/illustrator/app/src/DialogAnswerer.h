// The user in front of a plug-in's modal windows, played by the host program for runs without anyone there, or
// watched when someone is.
#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace aihost {

class HostRecord;

// What the played user does.
struct AnswerPlan {
  bool mAnswer = false;   // answer every modal window; false: only report what the windows showed
  std::string mPages;     // the page range to choose in a dialog (empty: leave its choice as it is)
  bool mCancel = false;   // answer a dialog with Cancel instead of OK
  std::string mHoldFile;  // when set, a dialog is answered only once this file exists
  std::chrono::milliseconds mGiveUpAfter{10000};

  // The plan that answers every window with OK and chooses inPages.
  static AnswerPlan Answering(std::string inPages = std::string()) {
    AnswerPlan plan;
    plan.mAnswer = true;
    plan.mPages = std::move(inPages);
    return plan;
  }
};

// While it lives, looks at the application's active modal window every few milliseconds and reports each one
// once to ioOut; a message box as its title and text ("  message "TITLE": TEXT"), before it is answered.
// Answering (mAnswer):
//   - a message box gets its default button, else its escape button, else its first button;
//   - a dialog with a button box: with a page range given, the dialog's range choice (button 1 of its button
//     group) is clicked and the range is typed into its enabled line edits that have a validator (not those of
//     spin boxes); then OK is clicked when it is enabled ("  answered "TITLE" with OK"), else Cancel ("... with
//     Cancel: OK is disabled"); Cancel as well when the plan says so ("... with Cancel") or when a line edit's
//     validator refuses the range ("  "TITLE" refused the page range "RANGE"" first).
//   The click is queued, so that it runs from the modal window's own loop once this look has returned: whatever
//   the window's handler opens in turn (an error box after OK) is seen and answered by the next look.
//   A window that can not be answered, or is still the active modal window mGiveUpAfter after its answer (or
//   after it was first seen, while it is held), is given up: reported ("  gave up on "TITLE" after N ms"),
//   listed in GaveUpOn() and closed (rejected when it is a dialog).
// Watching (no mAnswer): the user answers; a dialog with a button box is reported when it closes ("  answered
// "TITLE" with OK" when accepted, else "... with Cancel").
// Once the host is interrupted (HostInterrupt), every modal window is closed as a Cancel would close it.
// With a record (HostRecord), each message box, each dialog's answer with the page range chosen in it and each
// window closed by the answerer are recorded as well, as they are reported.
// Needs a running QApplication; main thread only.
class DialogAnswerer : public QObject {
public:
  DialogAnswerer(AnswerPlan inPlan, std::ostream& ioOut, HostRecord* ioRecord = nullptr);
  ~DialogAnswerer() override;
  DialogAnswerer(const DialogAnswerer&) = delete;
  DialogAnswerer& operator=(const DialogAnswerer&) = delete;

  // The titles of the windows given up on, in order.
  const std::vector<std::string>& GaveUpOn() const { return mGaveUpOn; }

protected:
  void timerEvent(QTimerEvent* inEvent) override;

private:
  using Clock = std::chrono::steady_clock;

  struct Seen {
    QPointer<QWidget> mWindow;
    Clock::time_point mSince;  // when it was first seen, then when it was answered
    bool mHeld = false;
    bool mAnswered = false;
    bool mClosed = false;
  };

  Seen& Look(QWidget* inWindow);
  void Report(QWidget* inWindow);
  // False when inWindow is not a window it can answer.
  bool Answer(QWidget* inWindow);
  void GiveUp(Seen& ioSeen);
  void Close(Seen& ioSeen);
  void Write(const std::string& inLine);

  AnswerPlan mPlan;
  std::ostream& mOut;
  HostRecord* mRecord;
  int mTimer;
  std::vector<Seen> mSeen;
  std::vector<std::string> mGaveUpOn;
};

}  // namespace aihost
