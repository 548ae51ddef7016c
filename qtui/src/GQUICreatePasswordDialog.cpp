// The new-password dialog.
#include "qtui/GQUICreatePasswordDialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>

#include "GQUIDialogLook.h"
#include "core/GString.h"
#include "core/GStringTables.h"
#include "core/GUserMessage.h"
#include "qtui/GQUI.h"
#include "qtui/GQUIString.h"
#include "qtui/GQUIStringIDs.h"

// BuildPasswordDialog stores the two line edits it creates into mPassword and mConfirmation
// through the pointers passed in the field list.
GQUICreatePasswordDialog::GQUICreatePasswordDialog(const GString& inTitle, const GString& inText)
    : GQUIWindow(inTitle, true, nullptr), mAccepted(false), mPassword(nullptr), mConfirmation(nullptr) {
  QDialogButtonBox* buttons =
      GQUIDialogLook::BuildPasswordDialog(this, inText,
                                          {{GQUIStringID::kPassword, "password", &mPassword},
                                           {GQUIStringID::kConfirmPassword, "confirmation", &mConfirmation}});
  connect(buttons, &QDialogButtonBox::accepted, this, &GQUICreatePasswordDialog::Accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &GQUICreatePasswordDialog::Reject);
}

// Both edits are wiped before the widgets go, so the typed secrets do not outlive the dialog in
// the edits' text.
GQUICreatePasswordDialog::~GQUICreatePasswordDialog() {
  GQUIDialogLook::WipeLineEdit(mPassword);
  GQUIDialogLook::WipeLineEdit(mConfirmation);
}

QSize GQUICreatePasswordDialog::sizeHint() const { return GQUIDialogLook::WidenToTitle(this, GQUIWindow::sizeHint()); }

bool GQUICreatePasswordDialog::PasswordsMatch() const { return mPassword->text() == mConfirmation->text(); }

// Three outcomes. Cancelled: false. Accepted with differing fields: the error is shown,
// outPassword is cleared, and the call returns true with outMatch false. Accepted with matching
// fields: true, with outMatch true and the password stored.
bool GQUICreatePasswordDialog::GetResult(GString& outPassword, bool& outMatch) const {
  outMatch = false;
  if (!mAccepted)
    return false;
  if (!PasswordsMatch()) {
    GUserMessage::GetInstance().ShowError(GStringTables::GetString(GQUIStringID::kWrongConfirm),
                                          GStringTables::GetString(GQUIStringID::kPasswordsDoNotMatch));
    outPassword.Clear();
    return true;
  }
  GQUIString::ToGString(outPassword, mPassword->text(), true);
  outMatch = true;
  return true;
}

// Without a widget application, returns false with an empty password. Otherwise a mismatch opens a
// fresh dialog, and this repeats until the fields match or the user cancels.
bool GQUICreatePasswordDialog::Ask(const GString& inTitle, const GString& inText, GString& outPassword) {
  if (!GQUI::HasWidgetApplication()) {
    outPassword.Clear();
    return false;
  }
  for (;;) {
    QPointer<GQUICreatePasswordDialog> dialog = new GQUICreatePasswordDialog(inTitle, inText);
    dialog->exec();
    // The QPointer turns null if the dialog was deleted during exec, so the code never reads a
    // destroyed dialog.
    if (dialog.isNull())
      return false;  // its parent took it away
    bool match = false;
    const bool accepted = dialog->GetResult(outPassword, match);
    // Deleting right after reading the result runs the destructor's wipe before the next round
    // opens a new dialog.
    delete dialog.data();
    if (!accepted)
      return false;
    if (match)
      return true;
  }
}

// The flag is set before accept() so that GetResult can tell OK from any other way of closing.
void GQUICreatePasswordDialog::Accept() {
  mAccepted = true;
  accept();
}

void GQUICreatePasswordDialog::Reject() { reject(); }
