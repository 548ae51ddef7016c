// GQUIExpandCollapseButton: the disclosure triangle of a collapsible frame.
#pragma once

#include <QToolButton>

class QPainter;
class QPaintEvent;
class QWidget;

// A borderless tool button that paints a dark grey triangle over itself: pointing down while expanded, pointing
// right while collapsed; with the focus, the style's focus frame around it. It holds the state only;
// GQUICollapsibleFrame decides what a click does. Main thread only.
class GQUIExpandCollapseButton : public QToolButton {
  Q_OBJECT

public:
  GQUIExpandCollapseButton(bool inExpanded, QWidget* inParent);

  // Stores the state and schedules a repaint.
  void SetExpanded(bool inExpanded);
  bool IsExpanded() const { return mExpanded; }

protected:
  void paintEvent(QPaintEvent* inEvent) override;

private:
  // The triangle of the state, antialiased, 4 to 12 pixels from the left edge around the vertical centre.
  void DrawTriangle(QPainter& ioPainter) const;

  bool mExpanded;
};
