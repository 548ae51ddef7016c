// GQUIPasswordWindow: the modal dialog that asks for one password.
#pragma once

#include "qtui/GQUIWindow.h"

class GBuffer;
class GString;
class QLineEdit;

// The text, a "Password" field in password echo mode, OK and Cancel. The password is never stored anywhere but in
// what GetPassword gives; the field is wiped when the window goes. Main thread only; a QApplication must exist.
class GQUIPasswordWindow : public GQUIWindow {
  Q_OBJECT

public:
  GQUIPasswordWindow(const GString& inTitle, const GString& inText);
  ~GQUIPasswordWindow() override;

  // The window's size hint, at least as wide as its title plus 80 pixels.
  QSize sizeHint() const override;

  // outPassword := the typed text when the user pressed OK, else empty; returns whether OK was pressed.
  bool GetPassword(GString& outPassword) const;

  // Asks for a password: outPassword gets its bytes in ASCII (empty when cancelled, or when no dialog can be shown
  // without a QApplication); true when the user pressed OK.
  static bool Ask(const GString& inTitle, const GString& inText, GBuffer& outPassword);

public slots:
  void Accept();
  void Reject();

private:
  bool mAccepted;
  QLineEdit* mPassword;
};
