// The window listing the plug-ins' menu items.
#include "MenuWindow.h"

#include <exception>

#include <QVBoxLayout>

#include "aihost/IllustratorHost.h"
#include "illustrator/AIError.h"

namespace aihost {

namespace {

// Builds "group › text", and appends the command key when the item has one, making the character a
// QChar from its 16-bit code.
QString ItemText(const MenuItemRecord& inItem) {
  QString text =
      QString::fromStdString(inItem.mGroup) + QStringLiteral(" \u203A ") + QString::fromStdString(inItem.mText);
  if (inItem.mCommandKey) {
    text += QStringLiteral("    key ") + QChar(inItem.mCommandKey->mCharacter) + QStringLiteral(", modifiers ") +
            QString::number(inItem.mCommandKey->mModifiers);
  }
  return text;
}

}  // namespace

MenuWindow::MenuWindow(IllustratorHost& ioHost, QWidget* inParent)
    : QWidget(inParent), mHost(ioHost), mRun(QStringLiteral("Run")) {
  setWindowTitle(QStringLiteral("Stand-in Illustrator host"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(&mList);
  layout->addWidget(&mRun);
  layout->addWidget(&mStatus);
  // Activating a row and pressing Run both go through RunRow, which does all the checking.
  connect(&mList, &QListWidget::itemActivated, this, [this](QListWidgetItem* inItem) { RunRow(mList.row(inItem)); });
  connect(&mRun, &QPushButton::clicked, this, [this] { RunRow(mList.currentRow()); });
  Refresh();
}

void MenuWindow::Refresh() {
  mList.clear();
  for (const MenuItemRecord* item : mHost.Menu().Items()) {
    auto* row = new QListWidgetItem(ItemText(*item), &mList);
    // The row keeps the item's handle, not the record pointer, so RunRow looks it up again and a
    // record removed meanwhile gives false instead of being followed.
    row->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(item->mHandle)));
    if (!mHost.IsMenuItemEnabled(item->mHandle))
      row->setFlags(row->flags() & ~Qt::ItemIsEnabled);
  }
}

bool MenuWindow::RunRow(int inRow) {
  QListWidgetItem* row = mList.item(inRow);
  if (row == nullptr)
    return false;
  const auto handle = reinterpret_cast<AIMenuItemHandle>(row->data(Qt::UserRole).value<quintptr>());
  const MenuItemRecord* item = mHost.Menu().Find(handle);
  // The enabled state is checked again here, since it may have changed since the last Refresh.
  if (item == nullptr || !mHost.IsMenuItemEnabled(handle))
    return false;
  try {
    // The text is copied before MenuGo, so the status line does not read the record after the
    // plug-in has run.
    const std::string text = item->mText;
    const ASErr result = mHost.MenuGo(item->mPlugin, handle);
    mStatus.setText(QString::fromStdString(text + ": " + (result == kNoErr ? "0" : ai::Error::CodeText(result))));
  } catch (const std::exception& error) {
    mStatus.setText(QString::fromStdString(std::string("failed: ") + error.what()));
  }
  // Refreshed after every run, since a command can change which items are enabled, e.g. by opening
  // a document.
  Refresh();
  return true;
}

}  // namespace aihost
