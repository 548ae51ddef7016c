// GQUIDialogLook: the look that the toolkit's small modal dialogs share.
#pragma once

#include <initializer_list>

#include <QSize>
#include <QStyle>

#include "core/GTypes.h"

class GString;
class QDialog;
class QDialogButtonBox;
class QLineEdit;
class QVBoxLayout;
class QWidget;

// A row with a 40 x 40 standard message-box icon and a word-wrapped text label that stretches, above whatever the
// dialog adds to the returned layout (its fields, then its buttons). Main thread only.
class GQUIDialogLook {
public:
  // One field of a password dialog: the string id of its label, the edit's object name, where the edit goes.
  struct PasswordField {
    u32 mLabelID;
    const char* mName;
    QLineEdit** mEdit;
  };

  GQUIDialogLook() = delete;

  // Lays out ioDialog with the icon row; the returned layout (owned by the dialog) takes the rest.
  static QVBoxLayout* Build(QDialog* ioDialog, QStyle::StandardPixmap inIcon, const GString& inText);
  // Lays out a password dialog: the information icon and inText; a grid with one row per field (the label in
  // column 0, a line edit in password echo mode in column 1, the column that stretches); OK and Cancel. Then the
  // dialog's size is fixed and the first field has the focus. Returns the button box for the dialog to connect;
  // the widgets are the dialog's.
  static QDialogButtonBox* BuildPasswordDialog(QDialog* ioDialog, const GString& inText,
                                               std::initializer_list<PasswordField> inFields);
  // The dialog keeps the size of its size hint (fixed size) and has no size grip.
  static void FixSize(QDialog* ioDialog);
  // inHint widened to the width of inDialog's title in its font plus 80 pixels, when that is wider.
  static QSize WidenToTitle(const QWidget* inDialog, QSize inHint);
  // Empties a line edit that held a secret, overwriting the last copy of its text first.
  static void WipeLineEdit(QLineEdit* ioEdit);
};
