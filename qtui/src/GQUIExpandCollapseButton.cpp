// The disclosure triangle: a borderless tool button with the triangle of its state painted over it.
#include "qtui/GQUIExpandCollapseButton.h"

#include <QBrush>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QStyle>
#include <QStyleOptionFocusRect>

GQUIExpandCollapseButton::GQUIExpandCollapseButton(bool inExpanded, QWidget* inParent)
    : QToolButton(inParent), mExpanded(inExpanded) {
  setStyleSheet(QStringLiteral("QToolButton { border: none }"));
}

void GQUIExpandCollapseButton::SetExpanded(bool inExpanded) {
  mExpanded = inExpanded;
  update();
}

void GQUIExpandCollapseButton::paintEvent(QPaintEvent* inEvent) {
  QToolButton::paintEvent(inEvent);
  QPainter painter(this);
  DrawTriangle(painter);
  // Without a border the style draws no sign of the focus: the style's focus frame goes around the button.
  if (!hasFocus())
    return;
  QStyleOptionFocusRect focus;
  focus.initFrom(this);
  focus.backgroundColor = palette().color(QPalette::Window);
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

void GQUIExpandCollapseButton::DrawTriangle(QPainter& ioPainter) const {
  const QRect area = rect();
  const int x = area.left();
  const int height = area.bottom() - area.top() + 1;
  const int centre = area.top() + height / 2;
  QPainterPath path;
  if (mExpanded) {
    path.moveTo(x + 4, centre - 4);
    path.lineTo(x + 12, centre - 4);
    path.lineTo(x + 8, centre + 4);
  } else {
    path.moveTo(x + 4, centre + 4);
    path.lineTo(x + 12, centre);
    path.lineTo(x + 4, centre - 4);
  }
  path.closeSubpath();
  ioPainter.setRenderHint(QPainter::Antialiasing);
  ioPainter.fillPath(path, QBrush(Qt::darkGray, Qt::SolidPattern));
}
