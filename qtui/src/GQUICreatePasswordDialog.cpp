// The new-password dialog.
#include "qtui/GQUICreatePasswordDialog.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "GQUIDialogLook.h"
#include "core/GString.h"
#include "core/GStringTables.h"
#include "core/GUserMessage.h"
#include "qtui/GQUI.h"
#include "qtui/GQUIString.h"
#include "qtui/GQUIStringIDs.h"

namespace {

// What the size hint adds to the title's width.
constexpr int kTitleMargin = 80;

QLineEdit* AddPasswordRow(QWidget* ioParent, QGridLayout* ioGrid, int inRow, u32 inLabelID, const char* inName) {
  QString label;
  ioGrid->addWidget(new QLabel(GQUIString::FromStringID(label, inLabelID), ioParent), inRow, 0);
  auto* edit = new QLineEdit(ioParent);
  edit->setObjectName(QString::fromLatin1(inName));
  edit->setEchoMode(QLineEdit::Password);
  ioGrid->addWidget(edit, inRow, 1);
  return edit;
}

}  // namespace

GQUICreatePasswordDialog::GQUICreatePasswordDialog(const GString& inTitle, const GString& inText)
    : GQUIWindow(inTitle, true, nullptr), mAccepted(false), mPassword(nullptr), mConfirmation(nullptr) {
  QVBoxLayout* layout = GQUIDialogLook::Build(this, QStyle::SP_MessageBoxInformation, inText);
  auto* grid = new QGridLayout;
  mPassword = AddPasswordRow(this, grid, 0, GQUIStringID::kPassword, "password");
  mConfirmation = AddPasswordRow(this, grid, 1, GQUIStringID::kConfirmPassword, "confirmation");
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &GQUICreatePasswordDialog::Accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &GQUICreatePasswordDialog::Reject);
  layout->addWidget(buttons);
  GQUIDialogLook::FixSize(this);
  mPassword->setFocus(Qt::OtherFocusReason);
}

GQUICreatePasswordDialog::~GQUICreatePasswordDialog() {
  GQUIDialogLook::WipeLineEdit(mPassword);
  GQUIDialogLook::WipeLineEdit(mConfirmation);
}

QSize GQUICreatePasswordDialog::sizeHint() const {
  QSize hint = GQUIWindow::sizeHint();
  hint.setWidth(std::max(hint.width(), fontMetrics().horizontalAdvance(windowTitle()) + kTitleMargin));
  return hint;
}

bool GQUICreatePasswordDialog::PasswordsMatch() const { return mPassword->text() == mConfirmation->text(); }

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

bool GQUICreatePasswordDialog::Ask(const GString& inTitle, const GString& inText, GString& outPassword) {
  if (!GQUI::HasWidgetApplication()) {
    outPassword.Clear();
    return false;
  }
  for (;;) {
    QPointer<GQUICreatePasswordDialog> dialog = new GQUICreatePasswordDialog(inTitle, inText);
    dialog->exec();
    if (dialog.isNull())
      return false;  // its parent took it away
    bool match = false;
    const bool accepted = dialog->GetResult(outPassword, match);
    delete dialog.data();
    if (!accepted)
      return false;
    if (match)
      return true;
  }
}

void GQUICreatePasswordDialog::Accept() {
  mAccepted = true;
  accept();
}

void GQUICreatePasswordDialog::Reject() { reject(); }
