// GQUICollapsibleFrame: a panel whose content the user folds away with a disclosure triangle.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/GTypes.h"

class GQUIExpandCollapseButton;
class QGridLayout;
class QLabel;

// The first row holds the triangle, the caption (one text while expanded, another while collapsed) and an
// optional header widget at the right; the content widget fills the row below. Row 1 and column 2 stretch, the
// margin is 5. Clicking the triangle toggles the state and reports it with the frame's pane id (StateChanged);
// SetExpanded changes it without a report.
//
// Visibility: the content shows while expanded unless kNeverShowContent is set; the header shows when
// kAlwaysShowHeader is set, otherwise while expanded unless kNeverShowHeader is set. The frame owns its caption,
// button and grid; the content and header widgets become its children when set, and stay so when replaced (the
// replaced one is hidden and handed back to the caller, who may reuse or delete it). Main thread only.
class GQUICollapsibleFrame : public QWidget {
  Q_OBJECT

public:
  static constexpr u32 kNeverShowHeader = 1;
  static constexpr u32 kAlwaysShowHeader = 2;  // wins over kNeverShowHeader
  static constexpr u32 kNeverShowContent = 4;

  // The caption shows the text of inExpanded; the flags are 0 and there is no content or header yet.
  GQUICollapsibleFrame(QWidget* inParent, const QString& inExpandedText, const QString& inCollapsedText,
                       bool inExpanded, int inPaneID);

  // Puts inWidget in the content place and applies the visibility rule; null is ignored. Returns the content
  // widget it replaced (taken out of the layout and hidden, not deleted), or null.
  QWidget* SetContentWidget(QWidget* inWidget);
  // The same for the header widget.
  QWidget* SetHeaderWidget(QWidget* inWidget);
  // Sets the state and applies the visibility rule; StateChanged is not emitted.
  void SetExpanded(bool inExpanded);
  // Stores the flags (the k... bits above) and applies the visibility rule with the current state.
  void SetFlags(int inFlags);

signals:
  // After a click on the triangle: the frame's pane id and the new state (true: expanded).
  void StateChanged(int inPaneID, bool inState);

public slots:
  // Toggles the state, applies the visibility rule, then emits StateChanged.
  void DisclosableButtonClicked();

private:
  // Places inWidget in the grid at ioSlot's cell (taking out and hiding what was there) and returns the old one.
  QWidget* Place(QPointer<QWidget>& ioSlot, QWidget* inWidget, int inRow, int inColumn, int inColumnSpan);
  void ApplyVisibility(bool inExpanded);

  QString mExpandedText;
  QString mCollapsedText;
  QLabel* mCaption;
  // Null until set, and again when the widget is deleted by its owner.
  QPointer<QWidget> mContentWidget;
  QPointer<QWidget> mHeaderWidget;
  GQUIExpandCollapseButton* mButton;
  QGridLayout* mGrid;
  u32 mFlags;
  u32 mPaneID;
};
