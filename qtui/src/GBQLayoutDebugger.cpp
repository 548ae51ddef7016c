// The layout debugger's drawing of layout items, grid cells and widget outlines.
#include "qtui/GBQLayoutDebugger.h"

#include <QEvent>
#include <QGridLayout>
#include <QLayout>
#include <QPainter>
#include <QWidget>

#include "core/GBuffer.h"
#include "core/GPrefs.h"

GBQLayoutDebugger::GBQLayoutDebugger(QObject* inParent) : QObject(inParent) {}

// Returns QObject's default verdict, so the paint event still goes on to the widget.
bool GBQLayoutDebugger::eventFilter(QObject* inWatched, QEvent* inEvent) {
  if (inEvent->type() == QEvent::Paint && inWatched->isWidgetType())
    DrawWidgetLayout(static_cast<QWidget*>(inWatched));
  return QObject::eventFilter(inWatched, inEvent);
}

void GBQLayoutDebugger::DrawWidgetLayout(QWidget* inWidget) {
  QPainter painter(inWidget);
  painter.setPen(Qt::red);
  // Layout items are outlined in red; the widget's own outline follows in blue, and width - 1 and
  // height - 1 keep it inside the widget's area.
  if (inWidget->layout() != nullptr)
    DrawLayoutItems(painter, inWidget->layout());
  painter.setPen(Qt::blue);
  painter.drawRect(0, 0, inWidget->width() - 1, inWidget->height() - 1);
}

void GBQLayoutDebugger::DrawLayoutItems(QPainter& ioPainter, QLayoutItem* inItem) {
  if (inItem == nullptr)
    return;
  if (QLayout* layout = inItem->layout()) {
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
      // The dotted pen for grid cells is kept between save and restore, so the nested items and
      // the layout's rectangle return to the solid pen.
      ioPainter.save();
      QPen pen = ioPainter.pen();
      pen.setStyle(Qt::DotLine);
      ioPainter.setPen(pen);
      for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < grid->columnCount(); ++column)
          ioPainter.drawRect(grid->cellRect(row, column));
      }
      ioPainter.restore();
    }
    for (int index = 0; index < layout->count(); ++index)
      DrawLayoutItems(ioPainter, layout->itemAt(index));
    ioPainter.drawRect(layout->geometry());
  }
  QWidget* widget = inItem->widget();
  // A hidden widget is skipped together with any layout nested in it.
  if (widget == nullptr || !widget->isVisible())
    return;
  ioPainter.save();
  // The child's nested layout has geometry relative to the child, so the painter is moved to the
  // child's position in the parent.
  ioPainter.translate(widget->pos());
  if (widget->layout() != nullptr)
    DrawLayoutItems(ioPainter, widget->layout());
  ioPainter.setPen(Qt::blue);
  ioPainter.drawRect(0, 0, widget->width() - 1, widget->height() - 1);
  ioPainter.restore();
}

bool GBQLayoutDebugger::IsRequested() {
  return GPrefs::GetBool(GBuffer("General"), GBuffer("ShowQtLayoutDebugGuides"));
}
