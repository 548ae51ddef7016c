// GQUINativeLookingApplication: the Qt application the toolkit makes, whose widgets are small controls unless they
// or their makers chose a size.
#pragma once

#include <QEvent>
#include <QWidget>

// Base is QApplication. On every Polish event of a widget that carries none of the size attributes
// Qt::WA_MacMiniSize, WA_MacSmallSize, WA_MacNormalSize and WA_MacVariableSize, the widget gets WA_MacNormalSize
// when it inherits "QTabWidget", "QTabBar" or "QMenu" and WA_MacSmallSize otherwise; then the event goes on to
// Base::notify as usual. The object runs this module's code (its virtual functions): while it lives, the module
// must stay loaded (GQUI::Terminate sees to that when other users still share it).
template <class Base>
class GQUINativeLookingApplication : public Base {
public:
  // ioArgc and ioArgv must outlive the application (Qt keeps references to them).
  GQUINativeLookingApplication(int& ioArgc, char** ioArgv) : Base(ioArgc, ioArgv, QT_VERSION) {}

  bool notify(QObject* inReceiver, QEvent* inEvent) override {
    if (inEvent->type() == QEvent::Polish && inReceiver->isWidgetType())
      ChooseSize(static_cast<QWidget*>(inReceiver));
    return Base::notify(inReceiver, inEvent);
  }

private:
  static void ChooseSize(QWidget* ioWidget) {
    if (ioWidget->testAttribute(Qt::WA_MacMiniSize) || ioWidget->testAttribute(Qt::WA_MacSmallSize) ||
        ioWidget->testAttribute(Qt::WA_MacNormalSize) || ioWidget->testAttribute(Qt::WA_MacVariableSize))
      return;
    const bool normal =
        ioWidget->inherits("QTabWidget") || ioWidget->inherits("QTabBar") || ioWidget->inherits("QMenu");
    ioWidget->setAttribute(normal ? Qt::WA_MacNormalSize : Qt::WA_MacSmallSize);
  }
};
