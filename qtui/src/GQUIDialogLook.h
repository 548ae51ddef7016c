// GQUIDialogLook: the look that the toolkit's small modal dialogs share.
#pragma once

#include <QStyle>

class GString;
class QDialog;
class QLineEdit;
class QVBoxLayout;

// A row with a 40 x 40 standard message-box icon and a word-wrapped text label that stretches, above whatever the
// dialog adds to the returned layout (its fields, then its buttons). Main thread only.
class GQUIDialogLook {
public:
  GQUIDialogLook() = delete;

  // Lays out ioDialog with the icon row; the returned layout (owned by the dialog) takes the rest.
  static QVBoxLayout* Build(QDialog* ioDialog, QStyle::StandardPixmap inIcon, const GString& inText);
  // The dialog keeps the size of its size hint (fixed size) and has no size grip.
  static void FixSize(QDialog* ioDialog);
  // Empties a line edit that held a secret, overwriting the last copy of its text first.
  static void WipeLineEdit(QLineEdit* ioEdit);
};
