// Tests of the disclosure triangle's pixels, grabbed from a 16 by 16 button in each state.
#include "qtui/GQUIExpandCollapseButton.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include "testing/RowName.h"

namespace {

// A pixel, from the left edge and from the vertical centre (row 8), and whether it is dark grey in the state.
struct PixelCase {
  const char* name;
  bool expanded;
  int x;
  int fromCentre;
  bool dark;
};

const PixelCase kPixelCases[] = {
    {"ExpandedInsideNearTheBase", true, 8, -3, true},
    {"CollapsedAboveTheTip", false, 8, -3, false},
    {"ExpandedCentre", true, 8, 0, true},
    {"CollapsedCentre", false, 8, 0, true},
    {"ExpandedLeftOfThePoint", true, 5, 2, false},
    {"CollapsedInsideNearTheBase", false, 5, 2, true},
    {"ExpandedAboveTheBase", true, 8, -5, false},
    {"CollapsedRightOfThePoint", false, 13, 0, false},
};

class GQUIExpandCollapseButtonPixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(GQUIExpandCollapseButtonPixels, TrianglePointsDownWhileExpandedAndRightWhileCollapsed) {
  const PixelCase& c = GetParam();
  GQUIExpandCollapseButton button(!c.expanded, nullptr);
  button.setFixedSize(16, 16);
  button.SetExpanded(c.expanded);
  EXPECT_EQ(button.IsExpanded(), c.expanded);
  const QImage image = button.grab().toImage();
  ASSERT_EQ(image.size(), QSize(16, 16));
  const QRgb pixel = image.pixel(c.x, 8 + c.fromCentre);
  EXPECT_EQ(pixel == QColor(Qt::darkGray).rgb(), c.dark) << QColor(pixel).name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, GQUIExpandCollapseButtonPixels, ::testing::ValuesIn(kPixelCases),
                         testsupport::RowName());

}  // namespace
