// The look of the toolkit's small modal dialogs.
#include "GQUIDialogLook.h"

#include <algorithm>

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>

#include "core/GString.h"
#include "qtui/GQUIString.h"

namespace {

constexpr int kIconSize = 40;
// What a password dialog's size hint adds to the title's width.
constexpr int kTitleMargin = 80;

}  // namespace

QVBoxLayout* GQUIDialogLook::Build(QDialog* ioDialog, QStyle::StandardPixmap inIcon, const GString& inText) {
  auto* layout = new QVBoxLayout(ioDialog);
  auto* row = new QHBoxLayout;
  auto* icon = new QLabel(ioDialog);
  icon->setObjectName(QStringLiteral("icon"));
  QPixmap pixmap = ioDialog->style()->standardIcon(inIcon, nullptr, ioDialog).pixmap(kIconSize, kIconSize);
  // An icon without a size this large gives a smaller pixmap: scaled up to the size of the row.
  if (pixmap.size() != QSize(kIconSize, kIconSize))
    pixmap = pixmap.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  icon->setPixmap(pixmap);
  row->addWidget(icon, 0, Qt::AlignTop);
  QString text;
  auto* label = new QLabel(GQUIString::FromGString(text, inText), ioDialog);
  label->setObjectName(QStringLiteral("text"));
  label->setWordWrap(true);
  row->addWidget(label, 1);
  layout->addLayout(row);
  return layout;
}

QDialogButtonBox* GQUIDialogLook::BuildPasswordDialog(QDialog* ioDialog, const GString& inText,
                                                      std::initializer_list<PasswordField> inFields) {
  QVBoxLayout* layout = Build(ioDialog, QStyle::SP_MessageBoxInformation, inText);
  auto* grid = new QGridLayout;
  int row = 0;
  for (const PasswordField& field : inFields) {
    QString label;
    grid->addWidget(new QLabel(GQUIString::FromStringID(label, field.mLabelID), ioDialog), row, 0);
    auto* edit = new QLineEdit(ioDialog);
    edit->setObjectName(QString::fromLatin1(field.mName));
    edit->setEchoMode(QLineEdit::Password);
    grid->addWidget(edit, row++, 1);
    *field.mEdit = edit;
  }
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, ioDialog);
  layout->addWidget(buttons);
  FixSize(ioDialog);
  if (inFields.size() != 0)
    (*inFields.begin()->mEdit)->setFocus(Qt::OtherFocusReason);
  return buttons;
}

void GQUIDialogLook::FixSize(QDialog* ioDialog) {
  ioDialog->setSizeGripEnabled(false);
  ioDialog->ensurePolished();
  ioDialog->setFixedSize(ioDialog->sizeHint());
}

QSize GQUIDialogLook::WidenToTitle(const QWidget* inDialog, QSize inHint) {
  inHint.setWidth(
      std::max(inHint.width(), inDialog->fontMetrics().horizontalAdvance(inDialog->windowTitle()) + kTitleMargin));
  return inHint;
}

void GQUIDialogLook::WipeLineEdit(QLineEdit* ioEdit) {
  if (ioEdit == nullptr)
    return;
  QString last = ioEdit->text();
  ioEdit->clear();
  // The edit let go of its text, so this copy is the only one left: overwrite it in place.
  last.fill(QChar(u'\0'));
}
