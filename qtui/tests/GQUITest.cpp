// Tests of the toolkit inside the host, under the toolkit's own application (made by GQUI::Init for the program):
// small controls, the look, the texts, the dialog parent, centring, resources, hooks, the idle tick and the calls
// other threads hand to the main thread.
#include "qtui/GQUI.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/GEmptyMessage.h"
#include "core/GFileSystem.h"
#include "core/GPathName.h"
#include "core/GPlatform.h"
#include "core/GSignal.h"
#include "core/GSpecialFolderID.h"
#include "core/GStringTables.h"
#include "qtui/GQUINativeLookingApplication.h"
#include "qtui/GQUIString.h"
#include "qtui/GQUIWidgetWrapper.h"
#include "testing/RowName.h"

namespace {

// A widget kind, the size attribute it carries before it is polished (none: 0) and the one it must carry after.
struct PolishRow {
  // One row per widget kind; the test builds the widget through mMake and owns it.
  const char* name;
  std::function<QWidget*()> mMake;
  Qt::WidgetAttribute mBefore;
  Qt::WidgetAttribute mAfter;
};

// Zero marks "no attribute": rows that carry it leave the widget without a size attribute before
// polishing.
constexpr Qt::WidgetAttribute kNoAttribute = static_cast<Qt::WidgetAttribute>(0);

// Buttons and labels without a size attribute become small, while menus, tab bars and tab widgets
// become normal. A widget that already has a size keeps it.
const std::vector<PolishRow> kPolishRows = {
    {"ButtonBecomesSmall", [] { return new QPushButton; }, kNoAttribute, Qt::WA_MacSmallSize},
    {"LabelBecomesSmall", [] { return new QLabel; }, kNoAttribute, Qt::WA_MacSmallSize},
    {"MenuBecomesNormal", [] { return new QMenu; }, kNoAttribute, Qt::WA_MacNormalSize},
    {"TabBarBecomesNormal", [] { return new QTabBar; }, kNoAttribute, Qt::WA_MacNormalSize},
    {"TabWidgetBecomesNormal", [] { return new QTabWidget; }, kNoAttribute, Qt::WA_MacNormalSize},
    {"MiniStaysMini", [] { return new QPushButton; }, Qt::WA_MacMiniSize, Qt::WA_MacMiniSize},
    {"VariableStaysVariable", [] { return new QPushButton; }, Qt::WA_MacVariableSize, Qt::WA_MacVariableSize},
    {"NormalButtonStaysNormal", [] { return new QPushButton; }, Qt::WA_MacNormalSize, Qt::WA_MacNormalSize},
};

class GQUIPolish : public ::testing::TestWithParam<PolishRow> {};

TEST_P(GQUIPolish, ChoosesTheSizeOfWidgetsWithoutOne) {
  // These rows hold only under GQUINativeLookingApplication, so the test stops here if the
  // application is some other kind.
  ASSERT_NE(dynamic_cast<GQUINativeLookingApplication<QApplication>*>(qApp), nullptr);
  std::unique_ptr<QWidget> widget(GetParam().mMake());
  if (GetParam().mBefore != kNoAttribute)
    widget->setAttribute(GetParam().mBefore);
  // Polishing is what lets the application choose a size attribute.
  widget->ensurePolished();
  // Counts how many of the four size attributes are set: exactly one may be set, so choosing a
  // size must not pile a second one on top.
  int sizes = 0;
  for (Qt::WidgetAttribute size :
       {Qt::WA_MacMiniSize, Qt::WA_MacSmallSize, Qt::WA_MacNormalSize, Qt::WA_MacVariableSize})
    sizes += widget->testAttribute(size) ? 1 : 0;
  EXPECT_TRUE(widget->testAttribute(GetParam().mAfter));
  EXPECT_EQ(sizes, 1) << "one size attribute";
}

INSTANTIATE_TEST_SUITE_P(Rows, GQUIPolish, ::testing::ValuesIn(kPolishRows), testsupport::RowName());

TEST(GQUI, LookIsSetOnTheApplication) {
  // Inside lists, the inactive highlight must equal the application's active highlight and must be
  // a solid brush.
  const QPalette list = QApplication::palette("QListWidget");
  const QPalette application = QApplication::palette();
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
    EXPECT_EQ(list.brush(QPalette::Inactive, role).color(), application.color(QPalette::Active, role));
    EXPECT_EQ(list.brush(QPalette::Inactive, role).style(), Qt::SolidPattern);
  }
  QLocale english(QLocale::English, QLocale::AnyCountry);  // Qt takes the language's main country for "any"
  english.setNumberOptions(QLocale::OmitGroupSeparator);
  // The default locale is English with group separators left out, so 1234567 prints with no
  // separators.
  EXPECT_EQ(QLocale(), english);
  EXPECT_EQ(QLocale().numberOptions(), QLocale::OmitGroupSeparator);
  EXPECT_EQ(QLocale().toString(1234567), QStringLiteral("1234567"));

  // The style sheet is compared verbatim, the missing spaces between rules included. The
  // close-button images are resolved through GetResourceFilePath, so the expected text follows
  // wherever the program lies.
  const QString expected =
      QStringLiteral(
          "QRadioButton { padding-left: 3px; } QRadioButton::indicator { width: 16px; height: 24px; } QCheckBox { "
          "height: 20px; }QCheckBox::indicator{ width:16px; height: 20px; }QToolButton::menu-indicator { right:200 } "
          "QSlider{ padding-top: 3px; } QDateTimeEdit{ padding: 2px; } QWidget:disabled{ color: rgb( 157, 157, 157 ) "
          "}QListWidget::item:disabled{ color: rgb( 0, 0, 0 ) }QTabBar::close-button{ background-image: url(") +
      GQUI::GetResourceFilePath(QStringLiteral("GQUICloseTab.png")) +
      QStringLiteral(")}QTabBar::close-button:hover{ background-image: url(") +
      GQUI::GetResourceFilePath(QStringLiteral("GQUICloseTab_Hover.png")) + QStringLiteral(")}");
  EXPECT_EQ(qApp->styleSheet(), expected);
}

TEST(GQUI, ResourcesAreTheModulesArtwork) {
  const QString program = QCoreApplication::applicationFilePath();
  // The artwork folder lies at ../Resources/Artwork from the program's folder; canonical paths
  // resolve the ".." and any links before the comparison.
  const QString artwork = QFileInfo(program).dir().absoluteFilePath(QStringLiteral("../Resources/Artwork"));
  for (const QString& name : {QStringLiteral("GQUICloseTab.png"), QStringLiteral("GQUICloseTab_Hover.png")}) {
    const QString path = GQUI::GetResourceFilePath(name);
    EXPECT_EQ(QFileInfo(path).canonicalFilePath(), QFileInfo(QDir(artwork), name).canonicalFilePath());
    // Each image must load and measure 16 by 16.
    EXPECT_TRUE(QImage(path).size() == QSize(16, 16)) << path.toStdString();
  }
  // An absolute path is handed back unchanged.
  EXPECT_EQ(GQUI::GetResourceFilePath(QStringLiteral("/elsewhere/x.png")), QStringLiteral("/elsewhere/x.png"));
  EXPECT_TRUE(QCoreApplication::libraryPaths().contains(QFileInfo(program).absolutePath()))
      << "the module's folder is a library path";
}

TEST(GQUI, BuiltInTextsAreRegisteredInEnglish) {
  // The texts are compared as they are stored, with CR line ends and the %1 placeholders
  // untouched.
  const std::vector<std::pair<u32, const char*>> samples = {
      {1, "Framework DEBUG Alert\r\r%1\r\r"},
      {11, "OK"},
      {21, "Yes to All"},
      {1100, "Don't show this message again"},
      {2421, "Select \"%1\""},
      {2443, "Passwords do not match"},
      {11010027, "b"},
      {11010039,
       "Add pages or intervals (e.g. 1-10,15,20-).\rAdd R to count from the back (e.g. R3-R1 for the last 3 pages)."},
      {11010117, "Insert"},
      {11010119, "Present value:"},
      {11010144, "Move Down"},
  };
  for (const auto& [id, text] : samples)
    EXPECT_EQ(GStringTables::GetStringForLanguage(GString("enUS"), id), GString(text)) << id;
  // 11010118 lies inside a registered range but has no text.
  EXPECT_TRUE(GStringTables::GetStringForLanguage(GString("enUS"), 11010118).IsEmpty());
  // The ranges are inclusive and span 1+11+1+2+1+3+2+4+145 = 170 ids. Exactly 87 of these must
  // have English text, so gaps such as 11010118 are part of the count.
  const std::vector<std::pair<u32, u32>> ranges = {{1, 1},       {11, 21},     {1100, 1100},
                                                   {2021, 2022}, {2100, 2100}, {2421, 2423},
                                                   {2430, 2431}, {2440, 2443}, {11010000, 11010144}};
  int registered = 0;
  for (const auto& [first, last] : ranges) {
    for (u32 id = first; id <= last; ++id)
      registered += GStringTables::GetStringForLanguage(GString("enUS"), id).IsEmpty() ? 0 : 1;
  }
  EXPECT_EQ(registered, 87);
}

// Gives a non-null pointer that is the same on every call, to serve as the host window.
void* HostWindow() {
  static int sWindow = 0;
  return &sWindow;
}

// With a provider and no active window, the dialog parent is a hidden wrapper. A shown, active
// window takes its place, and once the provider is removed there is no parent at all.
TEST(GQUI, DialogParentIsTheActiveWindowElseTheWrapper) {
  GQUI::SetHostWindowProvider(&HostWindow);
  QWidget* wrapper = GQUI::GetDialogParent();
  ASSERT_NE(dynamic_cast<GQUIWidgetWrapper*>(wrapper), nullptr);
  EXPECT_FALSE(wrapper->isVisible());

  QWidget window;
  window.show();
  QApplication::setActiveWindow(&window);
  EXPECT_EQ(GQUI::GetDialogParent(), &window);
  QApplication::setActiveWindow(nullptr);
  EXPECT_EQ(GQUI::GetDialogParent(), wrapper);

  // Removing the provider also keeps it from reaching later tests.
  GQUI::SetHostWindowProvider(nullptr);
  EXPECT_EQ(GQUI::GetDialogParent(), nullptr);
}

// Closing the wrapper must delete it, and a deleted wrapper must not be handed out again, even
// though the provider is still set.
TEST(GQUI, WrapperThatDeletedItselfIsNeverHandedOutAgain) {
  GQUI::SetHostWindowProvider(&HostWindow);
  QPointer<QWidget> wrapper = GQUI::GetDialogParent();
  ASSERT_FALSE(wrapper.isNull());
  QPointer<QDialog> dialog = new QDialog(wrapper);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QEvent nothing(QEvent::User);
  // After an event goes to the dialog, pending deferred deletes are run, so any deleteLater has
  // taken effect before the checks.
  QCoreApplication::sendEvent(dialog, &nothing);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(wrapper.isNull()) << "an open wrapper stays";

  wrapper->close();
  QCoreApplication::sendEvent(dialog, &nothing);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(wrapper.isNull());
  EXPECT_TRUE(dialog.isNull());
  EXPECT_EQ(GQUI::GetDialogParent(), nullptr);
  GQUI::SetHostWindowProvider(nullptr);
}

TEST(GQUI, CentresOnTheScreenUnderTheCursor) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The numbers below hold only for the offscreen platform's 800 by 600 screen.
  ASSERT_EQ(screen, QRect(0, 0, 800, 600)) << "the offscreen platform's screen";
  QWidget widget;
  widget.resize(200, 100);
  // The second cursor lies outside the only screen, yet the widget lands in the same place.
  for (const QPoint cursor : {QPoint(10, 10), QPoint(5000, -40)}) {
    QCursor::setPos(cursor);
    widget.move(0, 0);
    GQUI::CenterOnCursorScreen(&widget);
    // The screen centre (400, 300) minus half the widget's 200 by 100 gives (300, 250).
    EXPECT_EQ(widget.pos(), QPoint(300, 250));
  }
  QWidget odd;
  odd.resize(201, 101);
  GQUI::CenterOnCursorScreen(&odd);
  // 400 - 201/2 = 300 and 300 - 101/2 = 250 in integer arithmetic, so the widget's odd size
  // changes nothing.
  EXPECT_EQ(odd.pos(), QPoint(300, 250)) << "halves are truncated";
}

TEST(GQUI, GeometrySettingsLieInThePlugInsFolder) {
  // With no special folders set, the path is only the file name; clearing them again at the end
  // keeps the folder out of later tests.
  GFileSystem::ClearSpecialFolders();
  GPathName path("stale");
  GQUI::GetGeometrySettingsPath(path);
  EXPECT_EQ(path.GetString(), GString("UIGeometrySettingsQt5.ini"));
  GFileSystem::SetSpecialFolder(kPlugInPrefsFolder, GPathName("/tmp/Plug-in Folder"));
  GQUI::GetGeometrySettingsPath(path);
  EXPECT_EQ(path.GetString(), GString("/tmp/Plug-in Folder/UIGeometrySettingsQt5.ini"));
  GFileSystem::ClearSpecialFolders();
}

// The hooks are captureless lambdas, so they record their calls in this global.
std::vector<std::pair<const char*, WId>> gHookCalls;

// Calls made before any hooks are installed, or after empty hooks replace them, must record
// nothing.
TEST(GQUI, HooksAreCalledOnlyWhenInstalled) {
  gHookCalls.clear();
  GQUI::CallModalBeginHook(1);
  GQUI::CallActivationHook(1, GQUI::kShown);
  EXPECT_TRUE(gHookCalls.empty());
  GQUI::HostHooks hooks;
  hooks.mModalBegin = [](WId inID) { gHookCalls.push_back({"modal begin", inID}); };
  hooks.mModalEnd = [](WId inID) { gHookCalls.push_back({"modal end", inID}); };
  hooks.mModelessBegin = [](WId inID) { gHookCalls.push_back({"modeless begin", inID}); };
  hooks.mModelessEnd = [](WId inID) { gHookCalls.push_back({"modeless end", inID}); };
  // Folds the state into the id: id 5 with kHidden must give the 53 that the expected list holds.
  hooks.mActivation = [](WId inID, i32 inState) { gHookCalls.push_back({"activation", inID * 10 + inState}); };
  GQUI::SetHostHooks(hooks);
  GQUI::CallModalBeginHook(1);
  GQUI::CallModalEndHook(2);
  GQUI::CallModelessBeginHook(3);
  GQUI::CallModelessEndHook(4);
  GQUI::CallActivationHook(5, GQUI::kHidden);
  GQUI::SetHostHooks(GQUI::HostHooks());
  GQUI::CallModalEndHook(6);
  const std::vector<std::pair<const char*, WId>> expected = {
      {"modal begin", 1}, {"modal end", 2}, {"modeless begin", 3}, {"modeless end", 4}, {"activation", 53}};
  ASSERT_EQ(gHookCalls.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_STREQ(gHookCalls[i].first, expected[i].first);
    EXPECT_EQ(gHookCalls[i].second, expected[i].second);
  }
}

// Counts the events it receives.
class EventCounter : public QObject {
public:
  int mEvents = 0;
  // Reports every event as handled.
  bool event(QEvent*) override {
    ++mEvents;
    return true;
  }
};

TEST(GQUI, IdleTickDeliversPostedEvents) {
  EventCounter counter;
  QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
  // A posted event waits in the queue until something delivers it.
  EXPECT_EQ(counter.mEvents, 0);
  // Sending the framework signal numbered 101 must deliver the posted event before Send returns.
  GSignal<GEmptyMessage>::GetSignal(101)->Send(GEmptyMessage());
  EXPECT_EQ(counter.mEvents, 1);
}

// Records which thread ran the call, and holds the loop that the call ends.
struct MainThreadCall {
  std::thread::id mRanOn;
  QEventLoop* mLoop;
};

// Quitting the loop lets exec return once the call has run.
void RunOnMain(void* inCall) {
  auto* call = static_cast<MainThreadCall*>(inCall);
  call->mRanOn = std::this_thread::get_id();
  call->mLoop->quit();
}

TEST(GQUI, CallHandedToTheMainThreadRunsInQtsEventLoop) {
  QEventLoop loop;
  // mRanOn starts as the default id, which matches no thread, so a call that never runs fails the
  // check.
  MainThreadCall call{std::thread::id(), &loop};
  std::atomic<bool> returned{false};
  std::thread worker([&] {
    GPlatform::RunOnMainThread(&RunOnMain, &call);
    returned = true;
  });
  // If the call never arrives, the single-shot timer ends the loop after ten seconds.
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);  // the bound of the wait
  loop.exec();
  // Read before the draining loop below, so a call that runs only during draining does not count
  // as having run in the event loop.
  const bool ranInTheLoop = call.mRanOn == std::this_thread::get_id();
  while (!returned)
    GPlatform::RunMainThreadCalls();  // so that a failing test does not leave the worker waiting
  // The worker sets returned only after RunOnMainThread comes back, and the draining loop above
  // waits for that before the join.
  worker.join();
  EXPECT_TRUE(ranInTheLoop);
}

}  // namespace
