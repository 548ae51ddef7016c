// The host program's window: the menu items of the plug-ins, to be chosen by a person.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

namespace aihost {

class IllustratorHost;

// Lists every menu item (group, text, command key), greyed while it is disabled; activating an enabled item, or
// "Run" on the current one, sends it to its plug-in ("AI Menu" / "AI Go") and shows the result. Needs a
// QApplication. Nothing thrown reaches Qt's event loop: a failure shows in the status line.
class MenuWindow : public QWidget {
public:
  explicit MenuWindow(IllustratorHost& ioHost, QWidget* inParent = nullptr);

  // Re-reads the items and their enabled state.
  void Refresh();
  // Sends the item in row inRow when it is enabled; false when it is not (or there is no such row).
  bool RunRow(int inRow);

  QListWidget& List() { return mList; }
  QString Status() const { return mStatus.text(); }

private:
  IllustratorHost& mHost;
  QListWidget mList;
  QPushButton mRun;
  QLabel mStatus;
};

}  // namespace aihost
