// GQUICreatePasswordDialog: the modal dialog that asks for a new password twice.
#pragma once

#include "qtui/GQUIWindow.h"

class GString;
class QLineEdit;

// The text, a "Password" and a "Confirm Password" field in password echo mode, OK and Cancel. A confirmed pair
// that differs is reported ("Wrong confirm", "Passwords do not match") and asked again. The fields are wiped when
// the dialog goes. Main thread only; a QApplication must exist.
class GQUICreatePasswordDialog : public GQUIWindow {
  Q_OBJECT

public:
  GQUICreatePasswordDialog(const GString& inTitle, const GString& inText);
  ~GQUICreatePasswordDialog() override;

  // The dialog's size hint, at least as wide as its title plus 80 pixels.
  QSize sizeHint() const override;

  // Whether the two fields hold exactly the same text.
  bool PasswordsMatch() const;
  // Returns whether OK was pressed. Pressed with equal fields: outPassword := the text, outMatch := true. Pressed
  // with different fields: the mismatch goes to the installed user-message sink as an error, outPassword is
  // cleared, outMatch := false. Not pressed: outMatch := false, outPassword untouched.
  bool GetResult(GString& outPassword, bool& outMatch) const;

  // Asks until the user confirms two equal entries (true, outPassword := the password) or cancels (false); every
  // confirmed mismatch is reported and asked again in a new dialog. False at once when no dialog can be shown
  // without a QApplication (outPassword is then cleared).
  static bool Ask(const GString& inTitle, const GString& inText, GString& outPassword);

public slots:
  void Accept();
  void Reject();

private:
  bool mAccepted;
  QLineEdit* mPassword;
  QLineEdit* mConfirmation;
};
