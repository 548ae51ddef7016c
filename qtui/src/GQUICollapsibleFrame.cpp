// The collapsible frame: triangle, caption and header on the first row, the content below, shown by the state.
#include "qtui/GQUICollapsibleFrame.h"

#include <QGridLayout>
#include <QLabel>

#include "qtui/GQUIExpandCollapseButton.h"

namespace {

// Row 0 holds the triangle in column 0, the caption in column 1 and the header widget in column 2.
// Row 1 holds the content, which spans all three columns.
constexpr int kHeaderRow = 0;
constexpr int kContentRow = 1;
constexpr int kHeaderColumn = 2;
constexpr int kColumnCount = 3;
constexpr int kMargin = 5;

}  // namespace

GQUICollapsibleFrame::GQUICollapsibleFrame(QWidget* inParent, const QString& inExpandedText,
                                           const QString& inCollapsedText, bool inExpanded, int inPaneID)
    : QWidget(inParent),
      mExpandedText(inExpandedText),
      mCollapsedText(inCollapsedText),
      mCaption(new QLabel(inExpanded ? inExpandedText : inCollapsedText, this)),
      mContentWidget(nullptr),
      mHeaderWidget(nullptr),
      mButton(new GQUIExpandCollapseButton(inExpanded, this)),
      mGrid(new QGridLayout),
      mFlags(0),
      mPaneID(static_cast<u32>(inPaneID)) {
  mGrid->addWidget(mButton, kHeaderRow, 0);
  mGrid->addWidget(mCaption, kHeaderRow, 1);
  // Only the content row and the header column take spare space, so the triangle and the caption
  // stay at their natural sizes.
  mGrid->setRowStretch(kContentRow, 1);
  mGrid->setColumnStretch(kHeaderColumn, 1);
  mGrid->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  setLayout(mGrid);
  connect(mButton, &QToolButton::clicked, this, &GQUICollapsibleFrame::DisclosableButtonClicked);
}

// Returns the widget this call displaced, now out of the layout and hidden, for the caller to
// dispose of. Returns null when inWidget is null or is already the content.
QWidget* GQUICollapsibleFrame::SetContentWidget(QWidget* inWidget) {
  return Place(mContentWidget, inWidget, kContentRow, 0, kColumnCount);
}

QWidget* GQUICollapsibleFrame::SetHeaderWidget(QWidget* inWidget) {
  return Place(mHeaderWidget, inWidget, kHeaderRow, kHeaderColumn, 1);
}

void GQUICollapsibleFrame::SetExpanded(bool inExpanded) {
  mButton->SetExpanded(inExpanded);
  ApplyVisibility(inExpanded);
}

// The new flags apply at once, against the expansion the button currently shows.
void GQUICollapsibleFrame::SetFlags(int inFlags) {
  mFlags = static_cast<u32>(inFlags);
  ApplyVisibility(mButton->IsExpanded());
}

// The new state comes from the button alone, so the button and the frame cannot disagree.
// Listeners get the pane id with the state after the toggle.
void GQUICollapsibleFrame::DisclosableButtonClicked() {
  const bool expanded = !mButton->IsExpanded();
  mButton->SetExpanded(expanded);
  ApplyVisibility(expanded);
  emit StateChanged(static_cast<int>(mPaneID), expanded);
}

QWidget* GQUICollapsibleFrame::Place(QPointer<QWidget>& ioSlot, QWidget* inWidget, int inRow, int inColumn,
                                     int inColumnSpan) {
  if (!inWidget)
    return nullptr;
  // Placing the same widget again only re-applies visibility; nothing was displaced, so null is
  // returned.
  if (inWidget == ioSlot) {
    ApplyVisibility(mButton->IsExpanded());
    return nullptr;
  }
  QWidget* replaced = ioSlot;
  if (replaced) {
    mGrid->removeWidget(replaced);
    // Out of the layout it would still be painted over the frame.
    replaced->hide();
  }
  ioSlot = inWidget;
  mGrid->addWidget(inWidget, inRow, inColumn, 1, inColumnSpan);
  ApplyVisibility(mButton->IsExpanded());
  return replaced;
}

// Example: with kAlwaysShowHeader and the frame collapsed, the header stays visible and the
// content hides. With kNeverShowHeader and the frame expanded, the header hides unless
// kAlwaysShowHeader is also set, because "always" wins.
void GQUICollapsibleFrame::ApplyVisibility(bool inExpanded) {
  if (mContentWidget)
    mContentWidget->setVisible(inExpanded && (mFlags & kNeverShowContent) == 0);
  if (mHeaderWidget) {
    const bool always = (mFlags & kAlwaysShowHeader) != 0;
    mHeaderWidget->setVisible(always || (inExpanded && (mFlags & kNeverShowHeader) == 0));
  }
  mCaption->setText(inExpanded ? mExpandedText : mCollapsedText);
  // Children were shown or hidden, so the frame's size hint changed; the enclosing layout must
  // recompute it.
  updateGeometry();
}
