// Tests of the layout debugger: the guides it draws, seen in the pixels of a grabbed window, and the preference
// that asks for it.
#include "qtui/GBQLayoutDebugger.h"

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QGridLayout>
#include <QImage>
#include <QPaintEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "core/GBuffer.h"
#include "core/GPrefMemoryModule.h"
#include "core/GPrefs.h"
#include "core/GString.h"
#include "testing/RowName.h"

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);

// A widget that paints itself (and counts how often), to see that the guides do not take its paint events away.
class PaintingWidget : public QWidget {
public:
  int mPaints = 0;

protected:
  void paintEvent(QPaintEvent*) override { ++mPaints; }
};

// A window whose outer layout holds a grid of two rows and three columns with margins and spacing; every cell
// holds a small fixed-size widget in its middle, except the last, whose widget is hidden.
class GridWindow {
public:
  GridWindow() {
    mWindow.resize(360, 220);
    auto* outer = new QVBoxLayout(&mWindow);
    outer->setContentsMargins(12, 12, 12, 12);
    mGrid = new QGridLayout;
    mGrid->setContentsMargins(8, 8, 8, 8);
    mGrid->setSpacing(6);
    outer->addLayout(mGrid);
    for (int row = 0; row < 2; ++row) {
      for (int column = 0; column < 3; ++column) {
        QWidget* cell = nullptr;
        if (row == 0 && column == 0)
          cell = mPainting = new PaintingWidget;
        else if (row == 1 && column == 2)
          cell = mHidden = new QWidget;
        else
          cell = new QWidget;
        cell->setFixedSize(30, 20);
        mGrid->addWidget(cell, row, column, Qt::AlignCenter);
      }
    }
    mHidden->hide();
    mWindow.show();
    // The layout leaves a hidden widget where it is: put it in the middle of its cell.
    const QRect cell = mGrid->cellRect(1, 2);
    mHidden->setGeometry(QRect(cell.center() - QPoint(15, 10), QSize(30, 20)));
  }

  QImage Grab() { return mWindow.grab().toImage(); }

  QWidget mWindow;
  QGridLayout* mGrid = nullptr;
  QWidget* mHidden = nullptr;
  PaintingWidget* mPainting = nullptr;
};

// How many pixels of the row y from x0 to x1 have the colour inColour.
int CountInRow(const QImage& inImage, int inY, int inX0, int inX1, QRgb inColour) {
  int count = 0;
  for (int x = inX0; x <= inX1; ++x)
    count += inImage.pixel(x, inY) == inColour ? 1 : 0;
  return count;
}

int CountAll(const QImage& inImage, QRgb inColour) {
  int count = 0;
  for (int y = 0; y < inImage.height(); ++y)
    count += CountInRow(inImage, y, 0, inImage.width() - 1, inColour);
  return count;
}

TEST(GBQLayoutDebugger, DrawsLayoutsRedCellsDottedAndVisibleWidgetsBlue) {
  GridWindow window;
  GBQLayoutDebugger debugger;
  qApp->installEventFilter(&debugger);
  const int paintsBefore = window.mPainting->mPaints;
  const QImage image = window.Grab();
  qApp->removeEventFilter(&debugger);

  EXPECT_GT(window.mPainting->mPaints, paintsBefore) << "the widget still paints itself";
  const int w = image.width();
  const int h = image.height();
  EXPECT_EQ(image.pixel(0, 0), kBlue);
  EXPECT_EQ(image.pixel(w - 1, h - 1), kBlue);
  EXPECT_EQ(image.pixel(w - 1, h / 2), kBlue);

  const QRect grid = window.mGrid->geometry();
  const int gridWidth = grid.right() - grid.left() + 1;
  EXPECT_EQ(CountInRow(image, grid.top(), grid.left(), grid.right(), kRed), gridWidth) << "the grid is solid red";

  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 3; ++column) {
      const QRect cell = window.mGrid->cellRect(row, column);
      const int red = CountInRow(image, cell.top(), cell.left() + 1, cell.right() - 1, kRed);
      EXPECT_GT(red, 0) << "cell " << row << "," << column;
      EXPECT_LT(red, cell.width() - 2) << "cell " << row << "," << column << " is dotted";
    }
  }

  const QRect shown = window.mPainting->geometry();
  EXPECT_EQ(image.pixel(shown.topLeft()), kBlue);
  EXPECT_EQ(image.pixel(shown.right(), shown.bottom()), kBlue);
  const QRect hidden = window.mHidden->geometry();
  EXPECT_NE(image.pixel(hidden.topLeft()), kBlue) << "a hidden widget has no outline";
  EXPECT_NE(image.pixel(hidden.center()), kBlue);
}

TEST(GBQLayoutDebugger, WithoutTheFilterNothingIsDrawn) {
  GridWindow window;
  const QImage image = window.Grab();
  EXPECT_EQ(CountAll(image, kRed), 0);
  EXPECT_EQ(CountAll(image, kBlue), 0);
}

// The preference's value against whether it asks for the guides.
struct RequestRow {
  const char* name;
  const char* mValue;  // null: no such key
  bool mRequested;
};

const std::vector<RequestRow> kRequestRows = {
    {"Absent", nullptr, false},     {"ExactlyTrue", "true", true}, {"UpperCase", "TRUE", false},
    {"Capitalised", "True", false}, {"One", "1", false},           {"Empty", "", false},
};

class GBQLayoutDebuggerRequest : public ::testing::TestWithParam<RequestRow> {
protected:
  void SetUp() override { GPrefs::RegisterModule(GPrefs::kDefaultLevel, new GPrefMemoryModule, true); }
  void TearDown() override {
    GPrefs::RemoveKeyAtLevel(GPrefs::kDefaultLevel, GBuffer("General"), GBuffer("ShowQtLayoutDebugGuides"));
  }
};

TEST_P(GBQLayoutDebuggerRequest, OnlyTheExactValueTrueAsksForTheGuides) {
  if (GetParam().mValue != nullptr)
    GPrefs::SetString(GPrefs::kDefaultLevel, GBuffer("General"), GBuffer("ShowQtLayoutDebugGuides"),
                      GString(GetParam().mValue));
  EXPECT_EQ(GBQLayoutDebugger::IsRequested(), GetParam().mRequested);
}

INSTANTIATE_TEST_SUITE_P(Rows, GBQLayoutDebuggerRequest, ::testing::ValuesIn(kRequestRows), testsupport::RowName());

}  // namespace
