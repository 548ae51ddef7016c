// GBQLayoutDebugger: an application-wide event filter that draws the layout guides of every painted widget.
#pragma once

#include <QObject>

class QLayoutItem;
class QPainter;
class QWidget;

// A diagnostic aid for dialog layouts. Installed as the application's event filter, it draws on every widget that
// gets a paint event, before the widget paints itself: the geometry of each layout and layout item in red (the
// cells of grid layouts dotted red) and the outline of the widget and of each visible widget inside its layouts in
// blue. Hidden widgets and their contents are not drawn. It never consumes an event. GQUI::Init makes and installs
// one when the preference "General"/"ShowQtLayoutDebugGuides" is "true" (IsRequested), GQUI::Terminate removes and
// deletes it. No fields; main thread only, inside paint events.
class GBQLayoutDebugger : public QObject {
public:
  explicit GBQLayoutDebugger(QObject* inParent = nullptr);

  // Draws the guides of a widget that is being painted; the result is that of QObject::eventFilter.
  bool eventFilter(QObject* inWatched, QEvent* inEvent) override;

  // The guides of inWidget: its layout's items in red, then its own outline from (0, 0) to (width - 1,
  // height - 1) in blue.
  static void DrawWidgetLayout(QWidget* inWidget);
  // The guides of one layout item, recursively (nothing for null): a layout's grid cells dotted, its items, then
  // its geometry with the current pen; a visible widget's own layout and outline at the widget's position.
  static void DrawLayoutItems(QPainter& ioPainter, QLayoutItem* inItem);

  // Whether the preference "General"/"ShowQtLayoutDebugGuides" asks for the guides: its value is exactly "true".
  static bool IsRequested();
};
