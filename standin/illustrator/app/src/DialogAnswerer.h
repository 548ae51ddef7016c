// The user in front of a plug-in's modal windows, played by the host program for runs without anyone there.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace aihost {

// While it lives, looks at the application's active modal window every few milliseconds and answers each one
// once:
//   - a message box: its title and text are written to ioOut ("  message "TITLE": TEXT") and its default button,
//     else its escape button, else its first button is clicked;
//   - a dialog with a button box: with a page range given, the dialog's range choice (button 1 of its button
//     group) is clicked and the range is typed into its enabled line edit that has a validator (not one of a spin
//     box); then OK is clicked when it is enabled, else Cancel ("  answered "TITLE" with OK").
// Windows of other kinds are left alone. Needs a running QApplication; main thread only.
class DialogAnswerer : public QObject {
public:
  DialogAnswerer(std::string inPages, std::ostream& ioOut);
  ~DialogAnswerer() override;
  DialogAnswerer(const DialogAnswerer&) = delete;
  DialogAnswerer& operator=(const DialogAnswerer&) = delete;

protected:
  void timerEvent(QTimerEvent* inEvent) override;

private:
  void Answer(QWidget* inWindow);
  bool WasAnswered(const QWidget* inWindow) const;

  std::string mPages;
  std::ostream& mOut;
  int mTimer;
  std::vector<QPointer<QWidget>> mAnswered;
};

}  // namespace aihost
