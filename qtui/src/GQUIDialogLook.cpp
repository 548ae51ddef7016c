// The look of the toolkit's small modal dialogs.
#include "GQUIDialogLook.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>

#include "core/GString.h"
#include "qtui/GQUIString.h"

namespace {

constexpr int kIconSize = 40;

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

void GQUIDialogLook::FixSize(QDialog* ioDialog) {
  ioDialog->setSizeGripEnabled(false);
  ioDialog->ensurePolished();
  ioDialog->setFixedSize(ioDialog->sizeHint());
}

void GQUIDialogLook::WipeLineEdit(QLineEdit* ioEdit) {
  if (ioEdit == nullptr)
    return;
  QString last = ioEdit->text();
  ioEdit->clear();
  // The edit let go of its text, so this copy is the only one left: overwrite it in place.
  last.fill(QChar(u'\0'));
}
