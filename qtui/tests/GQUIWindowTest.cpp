// Tests of the dialog window base: geometry per window class in the settings file, centring without an entry,
// parent, modality and tool windows, the host hooks and activation states, popups, splitters and the watcher.
#include "qtui/GQUIWindow.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QSplitter>

#include <gtest/gtest.h>

#include "core/GObserverT.h"
#include "core/GString.h"
#include "qtui/GQUI.h"
#include "support/DialogTest.h"
#include "support/ModalDriver.h"
#include "testing/RowName.h"

// Two window classes of their own, so that each has its own geometry entry.
class GeometryWindowA : public GQUIWindow {
  Q_OBJECT
public:
  // Modeless and without a parent by default. The kind tests pass both arguments.
  explicit GeometryWindowA(bool inModal = false, QWidget* inParent = nullptr)
      : GQUIWindow(GString("Window A"), inModal, inParent) {}
};

class GeometryWindowB : public GQUIWindow {
  Q_OBJECT
public:
  // Always modeless and without a parent. It only supplies a second class entry.
  GeometryWindowB() : GQUIWindow(GString("Window B"), false, nullptr) {}
};

namespace {

class GQUIWindowTest : public testsupport::DialogTest {
protected:
  // Each call opens the settings file anew, so a read sees what the last hide or screen change
  // wrote.
  QSettings Geometry() const {
    return QSettings(QString::fromStdString(mRoot + "/UIGeometrySettingsQt5.ini"), QSettings::IniFormat);
  }
  bool GeometryFileExists() const {
    return QFile::exists(QString::fromStdString(mRoot + "/UIGeometrySettingsQt5.ini"));
  }
};

TEST_F(GQUIWindowTest, FirstShowCentresOnTheCursorsScreenAndHideStoresTheClassEntry) {
  GeometryWindowA window;
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Window A"));
  EXPECT_TRUE(window.isSizeGripEnabled());
  // Before the first show the key has no class part.
  EXPECT_EQ(window.GetGeometryKey(), QStringLiteral("Geometry/")) << "no key before the first show";
  window.resize(200, 100);
  // The cursor at (10, 10) picks the screen to centre on.
  QCursor::setPos(10, 10);
  window.show();
  const QRect frame = window.frameGeometry();
  // The frame, decorations included, is centred on (400, 300). For example, a 200 x 100 frame
  // would put its top left at (300, 250).
  EXPECT_EQ(frame.topLeft(), QPoint(400 - frame.width() / 2, 300 - frame.height() / 2))
      << "the frame centred on the 800 x 600 screen";
  window.hide();
  // Once hidden, the key carries the class name and the entry holds saveGeometry's bytes.
  EXPECT_EQ(window.GetGeometryKey(), QStringLiteral("Geometry/GeometryWindowA"));
  EXPECT_EQ(Geometry().value(QStringLiteral("Geometry/GeometryWindowA")).toByteArray(), window.saveGeometry());
  // Everything is written under the one Geometry group.
  EXPECT_EQ(Geometry().childGroups(), QStringList{QStringLiteral("Geometry")});
}

TEST_F(GQUIWindowTest, ASecondWindowOfTheClassRestoresSizeAndPosition) {
  const QRect placed(40, 50, 321, 123);
  {
    // The inner scope destroys the first window, so the second can take its size and position only
    // from the file.
    GeometryWindowA first;
    first.show();
    // Placed after show, so the centring on first show does not overwrite it.
    first.setGeometry(placed);
    first.hide();
  }
  GeometryWindowA second;
  second.show();
  EXPECT_EQ(second.geometry(), placed);
}

TEST_F(GQUIWindowTest, ClassesKeepTheirOwnEntriesAndTheWindowHiddenLastWins) {
  GeometryWindowA a1;
  GeometryWindowA a2;
  GeometryWindowB b;
  for (auto [window, area] : {std::pair<QWidget*, QRect>{&a1, QRect(10, 20, 210, 110)},
                              {&b, QRect(30, 40, 230, 130)},
                              {&a2, QRect(50, 60, 250, 150)}}) {
    window->show();
    window->setGeometry(area);
  }
  // The hide order is a2, b, a1. Both A windows write the same entry, so a3 gets a1's rectangle
  // and not a2's.
  a2.hide();
  b.hide();
  a1.hide();  // hidden last: its geometry is the class's
  QStringList keys = Geometry().allKeys();
  keys.sort();
  EXPECT_EQ(keys,
            (QStringList{QStringLiteral("Geometry/GeometryWindowA"), QStringLiteral("Geometry/GeometryWindowB")}));
  GeometryWindowA a3;
  a3.show();
  EXPECT_EQ(a3.geometry(), QRect(10, 20, 210, 110));
  GeometryWindowB b2;
  b2.show();
  EXPECT_EQ(b2.geometry(), QRect(30, 40, 230, 130));
}

// One window is destroyed unshown; the other calls SaveGeometry and RestoreGeometry without a
// show. The test expects neither to create the file.
TEST_F(GQUIWindowTest, AWindowNeverShownSavesNothing) {
  { GeometryWindowA window; }
  {
    GeometryWindowA window;
    window.SaveGeometry();
    window.RestoreGeometry();
  }
  EXPECT_FALSE(GeometryFileExists());
}

// How a window is made against its modality, window type and the tool-window attribute.
struct KindRow {
  const char* name;
  bool mModal;
  bool mWithParent;
  Qt::WindowType mType;
  bool mAlwaysShown;
};

// Modal windows are dialogs and modeless ones are tools. Only a modeless window with a parent gets
// WA_MacAlwaysShowToolWindow.
const std::vector<KindRow> kKindRows = {
    {"ModalIsAnApplicationModalDialog", true, false, Qt::Dialog, false},
    {"ModalWithParent", true, true, Qt::Dialog, false},
    {"ModelessIsAToolWindow", false, false, Qt::Tool, false},
    {"ModelessWithAParentAlsoShowsWhileItIsInactive", false, true, Qt::Tool, true},
};

class GQUIWindowKind : public testsupport::DialogTest, public ::testing::WithParamInterface<KindRow> {};

TEST_P(GQUIWindowKind, FollowsModalityAndParent) {
  // Declared before the window, so the window is destroyed first and the parent never deletes a
  // child that lives on the stack.
  QWidget parent;
  GeometryWindowA window(GetParam().mModal, GetParam().mWithParent ? &parent : nullptr);
  EXPECT_EQ(window.windowType(), GetParam().mType);
  EXPECT_EQ(window.isModal(), GetParam().mModal);
  EXPECT_EQ(window.windowModality(), GetParam().mModal ? Qt::ApplicationModal : Qt::NonModal);
  EXPECT_EQ(window.testAttribute(Qt::WA_MacAlwaysShowToolWindow), GetParam().mAlwaysShown);
  EXPECT_EQ(window.parentWidget(), GetParam().mWithParent ? &parent : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Rows, GQUIWindowKind, ::testing::ValuesIn(kKindRows), testsupport::RowName());

// With no parent given, the window takes the active window as its parent.
TEST_F(GQUIWindowTest, WithoutAParentTheToolkitsDialogParentIsTaken) {
  QWidget active;
  active.show();
  QApplication::setActiveWindow(&active);
  GeometryWindowA window(true);
  EXPECT_EQ(window.parentWidget(), &active);
  // Cleared so that the widget, destroyed at the end of this test, is not left as the active
  // window.
  QApplication::setActiveWindow(nullptr);
}

// The hook calls of a test, as text.
std::vector<std::string> gHooks;

// Replaces the hooks with ones that log each call as text with its window id. The activation hook
// is set only on request, so tests without it see no activation lines.
void RecordHooks(bool inWithActivation) {
  gHooks.clear();
  GQUI::HostHooks hooks;
  hooks.mModalBegin = [](WId inID) { gHooks.push_back("modal begin " + std::to_string(inID)); };
  hooks.mModalEnd = [](WId inID) { gHooks.push_back("modal end " + std::to_string(inID)); };
  hooks.mModelessBegin = [](WId inID) { gHooks.push_back("modeless begin " + std::to_string(inID)); };
  hooks.mModelessEnd = [](WId inID) { gHooks.push_back("modeless end " + std::to_string(inID)); };
  if (inWithActivation) {
    hooks.mActivation = [](WId inID, i32 inState) {
      gHooks.push_back("activation " + std::to_string(inID) + " " + std::to_string(inState));
    };
  }
  GQUI::SetHostHooks(hooks);
}

TEST_F(GQUIWindowTest, ExecRunsBetweenTheModalHooks) {
  RecordHooks(false);
  GeometryWindowA window(true);
  // The id is taken before exec, so it can be matched against both hook lines.
  const std::string id = std::to_string(window.winId());
  // Accepting from inside the loop makes exec return Accepted.
  testsupport::WhenModalShows([](QWidget* inModal) { static_cast<QDialog*>(inModal)->accept(); });
  EXPECT_EQ(window.exec(), QDialog::Accepted);
  EXPECT_EQ(gHooks, (std::vector<std::string>{"modal begin " + id, "modal end " + id}));
}

TEST_F(GQUIWindowTest, AModelessWindowCallsItsBeginHookOnceAndItsEndHookWhenItGoes) {
  RecordHooks(false);
  auto window = std::make_unique<GeometryWindowA>();
  window->show();
  const std::string id = std::to_string(window->winId());
  // Hiding and showing again calls no further begin hook. The end hook comes only when reset
  // destroys the window.
  window->hide();
  window->show();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(gHooks, std::vector<std::string>{"modeless begin " + id});
  window.reset();
  EXPECT_EQ(gHooks, (std::vector<std::string>{"modeless begin " + id, "modeless end " + id}));
}

// An event sent to a shown window against the state it reports to the activation hook (-1: none).
struct ActivationRow {
  const char* name;
  std::function<void(QWidget*)> mDo;
  // The state expected at the activation hook, or -1 for no call at all.
  int mState;
};

// Each row sends one event and expects one state: FocusOut gives 1, WindowActivate gives 0 and
// hide gives 3. A hide event sent to a window that is still visible, and a deactivation, are not
// reported.
const std::vector<ActivationRow> kActivationRows = {
    {"FocusOutIsFocusLost",
     [](QWidget* w) {
       QFocusEvent e(QEvent::FocusOut);
       QCoreApplication::sendEvent(w, &e);
     },
     1},
    {"WindowActivateIsActivated",
     [](QWidget* w) {
       QEvent e(QEvent::WindowActivate);
       QCoreApplication::sendEvent(w, &e);
     },
     0},
    {"HidingIsHidden", [](QWidget* w) { w->hide(); }, 3},
    {"AHideEventWhileVisibleIsNotReported",
     [](QWidget* w) {
       QHideEvent e;
       QCoreApplication::sendEvent(w, &e);
     },
     -1},
    {"DeactivationIsNotReported",
     [](QWidget* w) {
       QEvent e(QEvent::WindowDeactivate);
       QCoreApplication::sendEvent(w, &e);
     },
     -1},
};

class GQUIWindowActivation : public testsupport::DialogTest, public ::testing::WithParamInterface<ActivationRow> {};

TEST_P(GQUIWindowActivation, ReportsItsState) {
  GeometryWindowA window;
  window.show();
  // Installed after show, so the activation calls that show makes are left out;
  // ShowingReportsShown covers those.
  RecordHooks(true);
  GetParam().mDo(&window);
  const std::string id = std::to_string(window.winId());
  std::vector<std::string> expected;
  // Rows with -1 expect the hook not to be called.
  if (GetParam().mState >= 0)
    expected.push_back("activation " + id + " " + std::to_string(GetParam().mState));
  EXPECT_EQ(gHooks, expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, GQUIWindowActivation, ::testing::ValuesIn(kActivationRows), testsupport::RowName());

TEST_F(GQUIWindowTest, ShowingReportsShown) {
  GeometryWindowA window;
  RecordHooks(true);
  window.show();
  const std::string shown = "activation " + std::to_string(window.winId()) + " 2";
  // Searched rather than compared whole, because showing may report other states as well.
  EXPECT_NE(std::find(gHooks.begin(), gHooks.end(), shown), gHooks.end());
}

TEST_F(GQUIWindowTest, AScreenComingOrGoingSavesAndRestoresTheGeometry) {
  GeometryWindowA window;
  window.show();
  window.setGeometry(QRect(70, 80, 260, 140));
  // The changed geometry is not saved while the window stays shown.
  EXPECT_FALSE(GeometryFileExists()) << "nothing saved while shown";
  // The screen signals are emitted by hand with the primary screen. Each saves the current
  // geometry, and after the added signal the window keeps the same rectangle.
  Q_EMIT qGuiApp->screenAdded(QGuiApplication::primaryScreen());
  EXPECT_EQ(Geometry().value(QStringLiteral("Geometry/GeometryWindowA")).toByteArray(), window.saveGeometry());
  EXPECT_EQ(window.geometry(), QRect(70, 80, 260, 140));
  window.setGeometry(QRect(90, 100, 270, 150));
  Q_EMIT qGuiApp->screenRemoved(QGuiApplication::primaryScreen());
  EXPECT_EQ(Geometry().value(QStringLiteral("Geometry/GeometryWindowA")).toByteArray(), window.saveGeometry());
}

TEST_F(GQUIWindowTest, OpenPopupsCloseWhenTheWindowResizes) {
  GeometryWindowA window;
  window.show();
  QMenu menu;
  menu.addAction(QStringLiteral("item"));
  menu.popup(QPoint(20, 20));
  // ASSERT, because the checks after the resize mean nothing unless the menu is the open popup.
  ASSERT_EQ(QApplication::activePopupWidget(), &menu);
  window.resize(window.width() + 10, window.height());
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_FALSE(menu.isVisible());
}

// The splitter's state is stored under the class key plus the splitter's object name ("panes").
// AddSplitter(nullptr) runs on each build, so a null registration must be tolerated.
TEST_F(GQUIWindowTest, RegisteredSplittersKeepTheirStatesWithTheGeometry) {
  const auto make = [](GQUIWindow& ioWindow) {
    auto* splitter = new QSplitter(&ioWindow);
    splitter->setObjectName(QStringLiteral("panes"));
    splitter->addWidget(new QLabel(QStringLiteral("left")));
    splitter->addWidget(new QLabel(QStringLiteral("right")));
    splitter->resize(300, 50);
    ioWindow.AddSplitter(splitter);
    ioWindow.AddSplitter(nullptr);
    return splitter;
  };
  QByteArray state;
  {
    GeometryWindowA window;
    QSplitter* splitter = make(window);
    window.show();
    // The sizes are set after show, and the state is captured before hide, so the entry that hide
    // writes should equal it.
    splitter->setSizes({60, 234});
    state = splitter->saveState();
    window.hide();
  }
  EXPECT_EQ(Geometry().value(QStringLiteral("Geometry/GeometryWindowA/panes")).toByteArray(), state);
  GeometryWindowA window;
  QSplitter* splitter = make(window);
  window.show();
  EXPECT_EQ(splitter->saveState(), state);
}

// Counts its updates.
class CountingObserver : public GObserverT<> {
public:
  void Update(GSubjectT<>*) override { ++mUpdates; }
  // The number of subjects the observer is attached to; it drops to 0 once the watcher is gone.
  i32 SubjectCount() const { return mSubjects.mCount; }
  int mUpdates = 0;
};

TEST_F(GQUIWindowTest, TheWatcherIsToldOfEachChangeOfTheVisibleState) {
  CountingObserver observer;
  // Allocated with new and handed over with true below. The test expects the window to take it.
  auto* watcher = new GQUIVisibilityWatcher;
  watcher->Attach(&observer, 0);
  {
    GeometryWindowA window;
    window.SetVisibilityWatcher(watcher, true);
    window.show();
    EXPECT_TRUE(watcher->IsVisible());
    // One update per change: show gives the first and hide the second.
    EXPECT_EQ(observer.mUpdates, 1);
    window.hide();
    EXPECT_FALSE(watcher->IsVisible());
    EXPECT_EQ(observer.mUpdates, 2);
  }
  EXPECT_EQ(observer.SubjectCount(), 0) << "the owned watcher went with the window";
}

}  // namespace

#include "GQUIWindowTest.moc"
