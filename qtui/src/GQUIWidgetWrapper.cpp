// The host window's stand-in as dialog parent.
#include "qtui/GQUIWidgetWrapper.h"

#include <QChildEvent>
#include <QCloseEvent>

// A top-level widget with no parent that starts open.
GQUIWidgetWrapper::GQUIWidgetWrapper() : QWidget(nullptr), mClosed(false) {}

void GQUIWidgetWrapper::childEvent(QChildEvent* inEvent) {
  // Each widget child is watched from the moment it is added.
  if (inEvent->type() == QEvent::ChildAdded && inEvent->child()->isWidgetType())
    inEvent->child()->installEventFilter(this);
  QWidget::childEvent(inEvent);
}

bool GQUIWidgetWrapper::eventFilter(QObject* inWatched, QEvent* inEvent) {
  // While open, events pass through untouched except a child's Destroy event.
  if (!mClosed && inEvent->type() != QEvent::Destroy)
    return QWidget::eventFilter(inWatched, inEvent);
  // After closing, or when a child is destroyed, a child that deletes itself on close schedules
  // the wrapper's own deletion and stops being watched.
  if (inWatched->isWidgetType() && static_cast<QWidget*>(inWatched)->testAttribute(Qt::WA_DeleteOnClose)) {
    deleteLater();
    inWatched->removeEventFilter(this);
  }
  return QWidget::eventFilter(inWatched, inEvent);
}

void GQUIWidgetWrapper::closeEvent(QCloseEvent* inEvent) {
  // The flag is set before the base handling, so the filter sees it from this event onwards.
  mClosed = true;
  QWidget::closeEvent(inEvent);
}
