// Tests of the hover help, driven by sending the idle signal by hand with the stopwatches on a clock of the test's
// own (no waiting): entering and leaving widgets, modal and modeless windows, the time idler, deleted widgets.
#include "qtui/GQUIHelpHandler.h"

#include <memory>

#include <QCursor>
#include <QTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include "core/GEmptyMessage.h"
#include "core/GSignal.h"
#include "core/GStopwatch.h"
#include "qtui/GQUIHelpHandlerListener.h"
#include "qtui/GQUIHelpHandlerTimeIdler.h"

namespace {

// Seconds on the test clock. SetUp starts it at 1000 and Advance adds milliseconds divided by
// 1000, so Advance(50) moves it from 1000.0 to 1000.05.
double gNow = 0.0;

// Set as the stopwatches' clock so that they read gNow instead of real time.
double TestClock() { return gNow; }

// A window with a help view and two registered widgets: A, and B inside A. The delay of the window's help view is
// 50 ms.
struct HelpWindow {
  // A lies at 20,20 in the window and B lies at 20,20 in A, so B's whole area is inside A's. The
  // view sits below A at y 200, and every widget is registered before the window is shown. The
  // window owns its children, so resetting mWindow deletes them all.
  explicit HelpWindow(Qt::WindowModality inModality = Qt::NonModal, QPoint inAt = QPoint(100, 100)) {
    mWindow = std::make_unique<QWidget>();
    mWindow->setWindowModality(inModality);
    mWindow->setGeometry(QRect(inAt, QSize(400, 300)));
    mA = new QWidget(mWindow.get());
    mA->setGeometry(20, 20, 200, 150);
    mB = new QWidget(mA);
    mB->setGeometry(20, 20, 80, 60);
    mView = new QTextEdit(mWindow.get());
    mView->setGeometry(20, 200, 360, 80);
    GQUIHelpHandler::RegisterHelpView(mWindow.get(), mView, 50);
    GQUIHelpHandler::RegisterWidget(mA, GString("Help A"));
    GQUIHelpHandler::RegisterWidget(mB, GString("Help B"));
    mWindow->show();
  }

  QString Shown() const { return mView->toPlainText(); }

  std::unique_ptr<QWidget> mWindow;
  QWidget* mA;
  QWidget* mB;
  QTextEdit* mView;
};

// SetUp installs the clock, calls Init and moves the cursor away so that no widget starts out
// under it. TearDown calls Terminate before it clears the clock.
class GQUIHelpHandlerTest : public ::testing::Test {
protected:
  void SetUp() override {
    gNow = 1000.0;
    GStopwatch::SetClock(&TestClock);
    GQUIHelpHandler::Init();
    Away();
  }
  void TearDown() override {
    GQUIHelpHandler::Terminate();
    GStopwatch::SetClock(nullptr);
  }

  // Signal 100 is the one the time idler subscribes to, so each call is one idle pass.
  static void Idle() { GSignal<GEmptyMessage>::GetSignal(100)->Send(GEmptyMessage()); }
  static void Advance(int inMilliseconds) { gNow += inMilliseconds / 1000.0; }
  // The cursor over inWidget at inAt, in the widget's coordinates.
  static void Over(QWidget* inWidget, QPoint inAt) { QCursor::setPos(inWidget->mapToGlobal(inAt)); }
  // The cursor over A but outside B.
  static void OverAOnly(const HelpWindow& inWindow) { Over(inWindow.mA, QPoint(150, 100)); }
  // The point (10,10) in B is also inside A, so both widgets count as entered.
  static void OverB(const HelpWindow& inWindow) { Over(inWindow.mB, QPoint(10, 10)); }
  // The screen point (5,5) lies outside both windows, which are placed at x 100 and x 520.
  static void Away() { QCursor::setPos(QPoint(5, 5)); }
  static i32 Entered() { return GQUIHelpHandler::GetListener()->GetEnteredCount(); }
};

// The delay is 50 ms: after 49 ms nothing is shown, after one more millisecond A's text is shown
// and the queue is empty.
TEST_F(GQUIHelpHandlerTest, ModelessWindowShowsTheTextOnceTheDelayHasPassed) {
  HelpWindow window;
  OverAOnly(window);
  Idle();
  EXPECT_EQ(Entered(), 1);
  EXPECT_EQ(window.Shown(), QString());
  Advance(49);
  Idle();
  EXPECT_EQ(window.Shown(), QString());
  Advance(1);
  Idle();
  EXPECT_EQ(window.Shown(), QStringLiteral("Help A"));
  EXPECT_EQ(GQUIHelpHandler::GetQueueCount(), 0);
}

// Going from A to B makes two entered widgets with two pending texts, and B's text shows. Going
// back to A alone drops B, and A's text waits a full delay again.
TEST_F(GQUIHelpHandlerTest, LeavingAChildShowsTheParentsTextAgainAfterTheDelay) {
  HelpWindow window;
  OverAOnly(window);
  Idle();
  Advance(10);
  OverB(window);
  Idle();
  EXPECT_EQ(Entered(), 2);
  ASSERT_NE(GQUIHelpHandler::FindRecord(window.mWindow.get()), nullptr);
  EXPECT_EQ(GQUIHelpHandler::FindRecord(window.mWindow.get())->mTexts.mCount, 2) << "both texts pend";
  Advance(50);
  Idle();
  EXPECT_EQ(window.Shown(), QStringLiteral("Help B"));

  OverAOnly(window);
  Idle();
  EXPECT_EQ(Entered(), 1);
  EXPECT_EQ(window.Shown(), QStringLiteral("Help B")) << "A's text waits for the delay again";
  Advance(50);
  Idle();
  EXPECT_EQ(window.Shown(), QStringLiteral("Help A"));
}

// Leaving before the delay empties the entered list and the queue, so nothing shows even 100 ms
// later.
TEST_F(GQUIHelpHandlerTest, LeavingBeforeTheDelayTakesTheTextAway) {
  HelpWindow window;
  OverAOnly(window);
  Idle();
  Away();
  Idle();
  EXPECT_EQ(Entered(), 0);
  EXPECT_EQ(GQUIHelpHandler::GetQueueCount(), 0);
  Advance(100);
  Idle();
  EXPECT_EQ(window.Shown(), QString());
}

// A modal window shows the text on the first idle pass, with no queue and no time idler.
TEST_F(GQUIHelpHandlerTest, ModalWindowShowsTheTextAtOnce) {
  HelpWindow window(Qt::ApplicationModal);
  OverB(window);
  Idle();
  EXPECT_FALSE(window.Shown().isEmpty()) << "shown on the first idle signal";
  EXPECT_EQ(GQUIHelpHandler::GetQueueCount(), 0);
  EXPECT_EQ(GQUIHelpHandler::GetTimeIdler(), nullptr);
}

// B is hidden, so the cursor over B's area counts only A, and A's text shows.
TEST_F(GQUIHelpHandlerTest, HiddenWidgetNeverShowsHelp) {
  HelpWindow window;
  window.mB->hide();
  OverB(window);
  Idle();
  Advance(50);
  Idle();
  EXPECT_EQ(Entered(), 1) << "only A";
  EXPECT_EQ(window.Shown(), QStringLiteral("Help A"));
}

TEST_F(GQUIHelpHandlerTest, TimeIdlerListensExactlyWhileTheQueueIsNotEmpty) {
  HelpWindow window;
  EXPECT_EQ(GQUIHelpHandler::GetTimeIdler(), nullptr);
  OverAOnly(window);
  Idle();
  ASSERT_NE(GQUIHelpHandler::GetTimeIdler(), nullptr);
  EXPECT_TRUE(GQUIHelpHandler::GetTimeIdler()->IsSubscribed(100));
  Advance(50);
  Idle();
  EXPECT_EQ(GQUIHelpHandler::GetQueueCount(), 0);
  EXPECT_EQ(GQUIHelpHandler::GetTimeIdler(), nullptr) << "deleted, and so unsubscribed from signal 100";
  Idle();
  EXPECT_EQ(window.Shown(), QStringLiteral("Help A"));
}

// ShowHelp queues the texts without any cursor movement. Both records fall due together and show
// in the same idle pass.
TEST_F(GQUIHelpHandlerTest, RecordsDueTogetherShowInOneIdleSignal) {
  HelpWindow first;
  HelpWindow second(Qt::NonModal, QPoint(520, 100));
  GQUIHelpHandler::ShowHelp(first.mA, GString("first"));
  GQUIHelpHandler::ShowHelp(second.mB, GString("second"));
  EXPECT_EQ(GQUIHelpHandler::GetQueueCount(), 2);
  Advance(50);
  Idle();
  EXPECT_EQ(first.Shown(), QStringLiteral("first"));
  EXPECT_EQ(second.Shown(), QStringLiteral("second"));
  EXPECT_EQ(GQUIHelpHandler::GetQueueCount(), 0);
}

// Deleting B removes it from the entered and registered counts, and A's text still shows; after A
// is deleted both counts are 0.
TEST_F(GQUIHelpHandlerTest, DeletedWidgetIsForgottenWithItsText) {
  HelpWindow window;
  OverB(window);
  Idle();
  ASSERT_EQ(Entered(), 2);
  delete window.mB;
  EXPECT_EQ(Entered(), 1);
  EXPECT_EQ(GQUIHelpHandler::GetListener()->GetRegisteredCount(), 1);
  Advance(50);
  Idle();
  EXPECT_EQ(window.Shown(), QStringLiteral("Help A"));
  delete window.mA;
  Idle();
  EXPECT_EQ(Entered(), 0);
  EXPECT_EQ(GQUIHelpHandler::GetListener()->GetRegisteredCount(), 0);
}

// In the first half the view is deleted while its text is pending, and the queue still empties
// once the delay has passed. In the second half deleting the window removes its record from the
// queue at once and deletes the idler.
TEST_F(GQUIHelpHandlerTest, DeletedHelpViewOrContainerIsNeverTouchedAgain) {
  HelpWindow withoutView;
  OverAOnly(withoutView);
  Idle();
  delete withoutView.mView;
  Advance(50);
  Idle();
  EXPECT_EQ(GQUIHelpHandler::GetQueueCount(), 0);

  HelpWindow deleted(Qt::NonModal, QPoint(520, 100));
  OverAOnly(deleted);
  Idle();
  ASSERT_EQ(GQUIHelpHandler::GetQueueCount(), 1);
  deleted.mWindow.reset();
  EXPECT_EQ(GQUIHelpHandler::GetQueueCount(), 0);
  EXPECT_EQ(GQUIHelpHandler::GetTimeIdler(), nullptr);
  Advance(50);
  Idle();
  EXPECT_EQ(Entered(), 0);
}

// PopText returns the number of texts left, 0 when there is nothing to drop. The stopwatch keeps
// running while one text remains and stops when none is left.
TEST(GQUIHelpHandlerRecord, PopTextDropsTheLastTextAndStopsTheStopwatchWhenNoneIsLeft) {
  GQUIHelpHandler::Record record(nullptr, 0);
  EXPECT_EQ(record.PopText(), 0) << "nothing to drop";
  QWidget a;
  QWidget b;
  record.mTexts.Append(GString("a"));
  record.mWidgets.Append(&a);
  record.mTexts.Append(GString("b"));
  record.mWidgets.Append(&b);
  record.mStopwatch.Start();
  EXPECT_EQ(record.PopText(), 1);
  EXPECT_TRUE(record.mStopwatch.IsRunning());
  EXPECT_EQ(record.mWidgets[0], &a);
  EXPECT_EQ(record.PopText(), 0);
  EXPECT_FALSE(record.mStopwatch.IsRunning());
  EXPECT_EQ(record.ShowIfDue(), 0) << "a delay of 0 is due at once, even without a view";
}

}  // namespace
