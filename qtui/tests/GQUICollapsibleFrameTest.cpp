// Tests of the collapsible frame: the cells of its grid, what shows for each state and flag, clicks on the
// triangle with the pane id, SetExpanded without a report, and replacing the content and header widgets.
#include "qtui/GQUICollapsibleFrame.h"

#include <memory>
#include <string>
#include <vector>

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "qtui/GQUIExpandCollapseButton.h"
#include "testing/RowName.h"

namespace {

// A non-zero id, so that the id in a report is seen to come from the constructor.
constexpr int kPaneID = 7;

// A shown frame with a content and a header widget.
struct Frame {
  // The arguments are parent, expanded caption, collapsed caption, initial state and pane id;
  // flags are set after both widgets and before show, so the visibility seen reflects state and
  // flags together.
  explicit Frame(bool inExpanded, int inFlags = 0)
      : mFrame(nullptr, QStringLiteral("Open"), QStringLiteral("Closed"), inExpanded, kPaneID),
        mContent(new QWidget),
        mHeader(new QWidget) {
    mFrame.SetContentWidget(mContent);
    mFrame.SetHeaderWidget(mHeader);
    mFrame.SetFlags(inFlags);
    mFrame.show();
  }

  // findChild gives the first match, so these helpers rely on the frame holding a single button
  // and a single label, the caption.
  GQUIExpandCollapseButton* Button() { return mFrame.findChild<GQUIExpandCollapseButton*>(); }
  std::string Caption() { return mFrame.findChild<QLabel*>()->text().toStdString(); }
  QGridLayout* Grid() { return qobject_cast<QGridLayout*>(mFrame.layout()); }

  GQUICollapsibleFrame mFrame;
  QWidget* mContent;
  QWidget* mHeader;
};

// Button, caption and header fill row 0, and the content spans all three columns of row 1. Row 1
// and column 2 take the extra space, and the margins are 5 on each side.
TEST(GQUICollapsibleFrame, GridCellsStretchAndMargin) {
  Frame frame(true);
  QGridLayout* grid = frame.Grid();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->itemAtPosition(0, 0)->widget(), frame.Button());
  EXPECT_EQ(grid->itemAtPosition(0, 1)->widget(), frame.mFrame.findChild<QLabel*>());
  EXPECT_EQ(grid->itemAtPosition(0, 2)->widget(), frame.mHeader);
  int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
  grid->getItemPosition(grid->indexOf(frame.mContent), &row, &column, &rowSpan, &columnSpan);
  EXPECT_EQ((std::vector<int>{row, column, rowSpan, columnSpan}), (std::vector<int>{1, 0, 1, 3}));
  EXPECT_EQ(grid->rowStretch(1), 1);
  EXPECT_EQ(grid->columnStretch(2), 1);
  EXPECT_EQ(grid->contentsMargins(), QMargins(5, 5, 5, 5));
}

// The state and flags of a frame, and what it then shows.
struct VisibilityCase {
  const char* name;
  bool expanded;
  int flags;
  bool content;
  bool header;
  const char* caption;
};

// The caption follows the state alone. AlwaysShowHeader shows the header even while collapsed and
// wins over NeverShowHeader, and NeverShowContent hides the content while expanded.
const VisibilityCase kVisibilityCases[] = {
    {"Expanded", true, 0, true, true, "Open"},
    {"Collapsed", false, 0, false, false, "Closed"},
    {"AlwaysHeaderWhileCollapsed", false, GQUICollapsibleFrame::kAlwaysShowHeader, false, true, "Closed"},
    {"NeverHeaderWhileExpanded", true, GQUICollapsibleFrame::kNeverShowHeader, true, false, "Open"},
    {"AlwaysHeaderWinsOverNever", false,
     GQUICollapsibleFrame::kNeverShowHeader | GQUICollapsibleFrame::kAlwaysShowHeader, false, true, "Closed"},
    {"NeverContentWhileExpanded", true, GQUICollapsibleFrame::kNeverShowContent, false, true, "Open"},
};

class GQUICollapsibleFrameVisibility : public ::testing::TestWithParam<VisibilityCase> {};

TEST_P(GQUICollapsibleFrameVisibility, ShowsByStateAndFlags) {
  const VisibilityCase& c = GetParam();
  Frame frame(c.expanded, c.flags);
  EXPECT_EQ(frame.mContent->isVisible(), c.content);
  EXPECT_EQ(frame.mHeader->isVisible(), c.header);
  EXPECT_EQ(frame.Caption(), c.caption);
  EXPECT_EQ(frame.Button()->IsExpanded(), c.expanded);
}

INSTANTIATE_TEST_SUITE_P(Rows, GQUICollapsibleFrameVisibility, ::testing::ValuesIn(kVisibilityCases),
                         testsupport::RowName());

TEST(GQUICollapsibleFrame, AClickTogglesAndReportsThePaneID) {
  Frame frame(false);
  // The spy records each StateChanged's arguments as a QList<QVariant>.
  QSignalSpy changes(&frame.mFrame, &GQUICollapsibleFrame::StateChanged);
  QTest::mouseClick(frame.Button(), Qt::LeftButton);
  EXPECT_TRUE(frame.mContent->isVisible());
  EXPECT_EQ(frame.Caption(), "Open");
  EXPECT_TRUE(frame.Button()->IsExpanded());
  QTest::mouseClick(frame.Button(), Qt::LeftButton);
  EXPECT_FALSE(frame.mContent->isVisible());
  ASSERT_EQ(changes.count(), 2);
  // Each report carries the pane id and the new state, in click order.
  EXPECT_EQ(changes.at(0), (QList<QVariant>{kPaneID, true}));
  EXPECT_EQ(changes.at(1), (QList<QVariant>{kPaneID, false}));
}

TEST(GQUICollapsibleFrame, SetExpandedReportsNothing) {
  Frame frame(false);
  QSignalSpy changes(&frame.mFrame, &GQUICollapsibleFrame::StateChanged);
  frame.mFrame.SetExpanded(true);
  EXPECT_TRUE(frame.mContent->isVisible());
  EXPECT_TRUE(frame.Button()->IsExpanded());
  EXPECT_EQ(frame.Caption(), "Open");
  EXPECT_EQ(changes.count(), 0);
}

// The export dialog's frame: one text for both states, built expanded with pane id 0, then collapsed with the
// header always shown.
TEST(GQUICollapsibleFrame, TheExportDialogsUse) {
  // Both captions are the same text, so the caption stays "Options" in either state.
  // SetExpanded(false) before the flags reports nothing, so only the click's {0, true} is seen.
  GQUICollapsibleFrame frame(nullptr, QStringLiteral("Options"), QStringLiteral("Options"), true, 0);
  auto* content = new QWidget;
  auto* header = new QWidget;
  frame.SetContentWidget(content);
  frame.SetHeaderWidget(header);
  frame.SetExpanded(false);
  frame.SetFlags(GQUICollapsibleFrame::kAlwaysShowHeader);
  frame.show();
  QSignalSpy changes(&frame, &GQUICollapsibleFrame::StateChanged);
  EXPECT_FALSE(content->isVisible());
  EXPECT_TRUE(header->isVisible());
  QTest::mouseClick(frame.findChild<GQUIExpandCollapseButton*>(), Qt::LeftButton);
  EXPECT_TRUE(content->isVisible());
  ASSERT_EQ(changes.count(), 1);
  EXPECT_EQ(changes.at(0), (QList<QVariant>{0, true}));
  EXPECT_EQ(frame.findChild<QLabel*>()->text(), QStringLiteral("Options"));
}

TEST(GQUICollapsibleFrame, AReplacedWidgetStaysAliveOutsideTheLayoutAndHidden) {
  Frame frame(true);
  QPointer<QWidget> oldContent = frame.mContent;
  auto* newContent = new QWidget;
  // SetContentWidget returns the widget it replaces, taken out of the grid and hidden but not
  // deleted, which is why the test deletes it at the end.
  EXPECT_EQ(frame.mFrame.SetContentWidget(newContent), oldContent.data());
  ASSERT_FALSE(oldContent.isNull());
  EXPECT_EQ(frame.Grid()->indexOf(oldContent), -1);
  EXPECT_FALSE(oldContent->isVisible());
  EXPECT_NE(frame.Grid()->indexOf(newContent), -1);
  EXPECT_TRUE(newContent->isVisible());

  // A null content returns null and leaves the current content in the grid.
  EXPECT_EQ(frame.mFrame.SetContentWidget(nullptr), nullptr);
  EXPECT_NE(frame.Grid()->indexOf(newContent), -1);

  auto* newHeader = new QWidget;
  EXPECT_EQ(frame.mFrame.SetHeaderWidget(newHeader), frame.mHeader);
  EXPECT_EQ(frame.Grid()->itemAtPosition(0, 2)->widget(), newHeader);
  // The replaced header is hidden, like the replaced content.
  EXPECT_FALSE(frame.mHeader->isVisible());
  delete oldContent;
}

TEST(GQUICollapsibleFrame, AContentDeletedByItsOwnerIsForgotten) {
  Frame frame(true);
  // The owner deletes the content. The click and SetExpanded that follow must run without it, and
  // SetContentWidget then returns null because there is no old content to give back.
  delete frame.mContent;
  QTest::mouseClick(frame.Button(), Qt::LeftButton);
  frame.mFrame.SetExpanded(true);
  auto* content = new QWidget;
  EXPECT_EQ(frame.mFrame.SetContentWidget(content), nullptr);
  EXPECT_TRUE(content->isVisible());
}

}  // namespace
