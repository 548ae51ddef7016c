// The toolkit's start and stop inside the host, the shared application, the dialog parent and the host hooks.
#include "qtui/GQUI.h"

#include <climits>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QScreen>

#include "GQUIBuiltInStrings.h"
#include "GQUIMainThreadPump.h"
#include "core/GFileSystem.h"
#include "core/GFramework.h"
#include "core/GPathName.h"
#include "core/GPlatform.h"
#include "core/GSpecialFolderID.h"
#include "core/GUserMessage.h"
#include "qtui/GBQCSharedObject.h"
#include "qtui/GBQLayoutDebugger.h"
#include "qtui/GQEventsSenderHelper.h"
#include "qtui/GQUIHelpHandler.h"
#include "qtui/GQUINativeLookingApplication.h"
#include "qtui/GQUIString.h"
#include "qtui/GQUIUserMessage.h"
#include "qtui/GQUIWidgetWrapper.h"

namespace {

using NativeApplication = GQUINativeLookingApplication<QApplication>;

// The arguments of the application the toolkit makes: one empty string. Qt keeps references to them, so they live
// as long as the module (which stays loaded while such an application lives).
int sArgc = 1;
char sArgument[] = "";
char* sArgv[] = {sArgument, nullptr};

// The start steps, numbered for the start hook of the tests.
enum Step : u32 {
  kFrameworkStep = 1,
  kApplicationStep,
  kLayoutDebuggerStep,
  kLookStep,
  kHoverHelpStep,
  kTextsStep,
  kUserMessageStep,
};

struct ToolkitState {
  u32 mUseCount = 0;
  // The application on which the toolkit holds a share.
  QPointer<QObject> mSharedApplication;
  // The application the toolkit made (its code is ours).
  QPointer<QObject> mMadeApplication;
  GQUI::HostWindowProvider mProvider = nullptr;
  QPointer<GQUIWidgetWrapper> mWrapper;
  GQEventsSenderHelper* mEventsSender = nullptr;
  GBQLayoutDebugger* mLayoutDebugger = nullptr;
  GQUI::HostHooks mHooks;
  void (*mStartHook)(u32) = nullptr;
};

ToolkitState sToolkit;

// What the look replaced on an application the toolkit did not make, put back when the start fails after it.
struct PreviousLook {
  bool mApplied = false;
  QPalette mListPalette;
  QLocale mLocale;
  QString mStyleSheet;
};

void EnterStep(u32 inStep, u32& outReached) {
  outReached = inStep;
  if (sToolkit.mStartHook != nullptr)
    sToolkit.mStartHook(inStep);
}

QApplication* WidgetApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()); }

void DeleteEventsSender() {
  if (sToolkit.mEventsSender == nullptr)
    return;
  sToolkit.mEventsSender->Unsubscribe(GQEventsSenderHelper::kIdleTickSignalID);
  delete sToolkit.mEventsSender;
  sToolkit.mEventsSender = nullptr;
}

// Step 2: finds, shares or makes the application object.
void SetUpApplication() {
  QCoreApplication* current = QCoreApplication::instance();
  if (QApplication* widgets = qobject_cast<QApplication*>(current)) {
    // Another plug-in's application takes a further share; the host's own is used as it is.
    if (GBQCSharedObject::IsShared(widgets)) {
      GBQCSharedObject::AddRef(widgets, 1);
      sToolkit.mSharedApplication = widgets;
    }
    return;
  }
  int count = 1;
  if (current != nullptr) {
    // A plain core application: replaced when it is shared, else left alone (no widgets then).
    if (!GBQCSharedObject::IsShared(current))
      return;
    count = GBQCSharedObject::GetRefCount(current) + 1;
    delete current;
  }
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  QCoreApplication::setAttribute(Qt::AA_PluginApplication);
  GQUI::AddPluginLibraryPath();
  sArgc = 1;
  auto* made = new NativeApplication(sArgc, sArgv);
  GBQCSharedObject::AddRef(made, count);
  sToolkit.mSharedApplication = made;
  sToolkit.mMadeApplication = made;
  DeleteEventsSender();
  sToolkit.mEventsSender = new GQEventsSenderHelper;
  sToolkit.mEventsSender->Subscribe(GQEventsSenderHelper::kIdleTickSignalID);
}

void RemoveLayoutDebugger() {
  if (sToolkit.mLayoutDebugger == nullptr)
    return;
  if (QApplication* widgets = WidgetApplication())
    widgets->removeEventFilter(sToolkit.mLayoutDebugger);
  delete sToolkit.mLayoutDebugger;
  sToolkit.mLayoutDebugger = nullptr;
}

// Step 3: a new debugger replaces the previous one as the application's event filter.
void InstallLayoutDebugger(QApplication* ioApplication) {
  RemoveLayoutDebugger();
  sToolkit.mLayoutDebugger = new GBQLayoutDebugger(nullptr);
  ioApplication->installEventFilter(sToolkit.mLayoutDebugger);
}

// The style sheet, with the close-tab images of the module's artwork.
QString StyleSheet() {
  return QStringLiteral(
             "QRadioButton { padding-left: 3px; } QRadioButton::indicator { width: 16px; height: 24px; } "
             "QCheckBox { height: 20px; }QCheckBox::indicator{ width:16px; height: 20px; }"
             "QToolButton::menu-indicator { right:200 } QSlider{ padding-top: 3px; } QDateTimeEdit{ padding: 2px; } "
             "QWidget:disabled{ color: rgb( 157, 157, 157 ) }QListWidget::item:disabled{ color: rgb( 0, 0, 0 ) }"
             "QTabBar::close-button{ background-image: url(") +
         GQUI::GetResourceFilePath(QStringLiteral("GQUICloseTab.png")) +
         QStringLiteral(")}QTabBar::close-button:hover{ background-image: url(") +
         GQUI::GetResourceFilePath(QStringLiteral("GQUICloseTab_Hover.png")) + QStringLiteral(")}");
}

// Step 4: the palette of list widgets keeps its highlight when inactive, numbers have no group separators, and the
// style sheet.
void ApplyLook(QApplication* ioApplication, PreviousLook& outPrevious) {
  outPrevious.mListPalette = QApplication::palette("QListWidget");
  outPrevious.mLocale = QLocale();
  outPrevious.mStyleSheet = ioApplication->styleSheet();
  outPrevious.mApplied = true;
  QPalette palette = QApplication::palette();
  palette.setBrush(QPalette::Inactive, QPalette::Highlight,
                   QBrush(palette.color(QPalette::Active, QPalette::Highlight), Qt::SolidPattern));
  palette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                   QBrush(palette.color(QPalette::Active, QPalette::HighlightedText), Qt::SolidPattern));
  QApplication::setPalette(palette, "QListWidget");
  QLocale locale(QLocale::English, QLocale::AnyCountry);
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  QLocale::setDefault(locale);
  ioApplication->setStyleSheet(StyleSheet());
}

void RestoreLook(const PreviousLook& inPrevious) {
  QApplication* widgets = WidgetApplication();
  if (!inPrevious.mApplied || widgets == nullptr)
    return;
  QApplication::setPalette(inPrevious.mListPalette, "QListWidget");
  QLocale::setDefault(inPrevious.mLocale);
  widgets->setStyleSheet(inPrevious.mStyleSheet);
}

// Gives up the share on the current application (deleting it when this was the last share); an application the
// toolkit made that others still share keeps this module loaded.
void ReleaseApplication() {
  if (sToolkit.mSharedApplication.isNull() && sToolkit.mMadeApplication.isNull())
    return;
  GBQCSharedObject::Release(QCoreApplication::instance(), 1);
  sToolkit.mSharedApplication = nullptr;
  if (!sToolkit.mMadeApplication.isNull())
    GPlatform::KeepModuleLoaded();
  sToolkit.mMadeApplication = nullptr;
}

// Undoes a first start that failed after entering step inReached.
void UndoStart(u32 inReached, bool inFrameworkStarted, const PreviousLook& inLook) {
  if (inReached >= kHoverHelpStep)
    GQUIHelpHandler::Terminate();
  RestoreLook(inLook);
  RemoveLayoutDebugger();
  GQUIMainThreadPump::Remove();
  DeleteEventsSender();
  ReleaseApplication();
  if (inFrameworkStarted)
    GFramework::Terminate();
}

// The screen that holds inPoint, else the nearest one; null without screens.
QScreen* ScreenAt(const QPoint& inPoint) {
  QScreen* nearest = nullptr;
  long long nearestDistance = LLONG_MAX;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->geometry();
    if (area.contains(inPoint))
      return screen;
    const long long dx =
        inPoint.x() < area.left() ? area.left() - inPoint.x() : std::max(0, inPoint.x() - area.right());
    const long long dy = inPoint.y() < area.top() ? area.top() - inPoint.y() : std::max(0, inPoint.y() - area.bottom());
    if (dx * dx + dy * dy < nearestDistance) {
      nearestDistance = dx * dx + dy * dy;
      nearest = screen;
    }
  }
  return nearest;
}

}  // namespace

void GQUI::Init() {
  if (sToolkit.mUseCount > 0) {
    ++sToolkit.mUseCount;
    return;
  }
  u32 reached = 0;
  bool frameworkStarted = false;
  PreviousLook look;
  try {
    EnterStep(kFrameworkStep, reached);
    GFramework::Init();
    frameworkStarted = true;
    EnterStep(kApplicationStep, reached);
    SetUpApplication();
    if (QCoreApplication::instance() != nullptr)
      GQUIMainThreadPump::Install();
    QApplication* widgets = WidgetApplication();
    EnterStep(kLayoutDebuggerStep, reached);
    if (widgets != nullptr && GBQLayoutDebugger::IsRequested())
      InstallLayoutDebugger(widgets);
    EnterStep(kLookStep, reached);
    if (widgets != nullptr && kApplicationLook)
      ApplyLook(widgets, look);
    EnterStep(kHoverHelpStep, reached);
    GQUIHelpHandler::Init();
    EnterStep(kTextsStep, reached);
    GQUIBuiltInStrings::Register();
    EnterStep(kUserMessageStep, reached);
    if (GUserMessage::IsDefaultInstance())
      GUserMessage::SetInstance(new GQUIUserMessage);
  } catch (...) {
    UndoStart(reached, frameworkStarted, look);
    throw;
  }
  sToolkit.mUseCount = 1;
}

void GQUI::Terminate() {
  if (sToolkit.mUseCount == 0)
    return;
  if (--sToolkit.mUseCount > 0)
    return;
  GQUIMainThreadPump::Remove();
  GQUIHelpHandler::Terminate();
  delete sToolkit.mWrapper.data();
  sToolkit.mWrapper = nullptr;
  if (sToolkit.mEventsSender != nullptr)
    sToolkit.mEventsSender->Unsubscribe(GQEventsSenderHelper::kIdleTickSignalID);
  GFramework::Terminate();
  delete sToolkit.mEventsSender;
  sToolkit.mEventsSender = nullptr;
  ReleaseApplication();
  RemoveLayoutDebugger();
}

void GQUI::SetHostWindowProvider(HostWindowProvider inProvider) {
  sToolkit.mProvider = inProvider;
  QPointer<GQUIWidgetWrapper> previous = sToolkit.mWrapper;
  sToolkit.mWrapper = nullptr;
  if (inProvider != nullptr) {
    inProvider();
    if (WidgetApplication() != nullptr)
      sToolkit.mWrapper = new GQUIWidgetWrapper;
  }
  delete previous.data();
}

QWidget* GQUI::GetDialogParent(bool) {
  if (kDialogParentFromActiveWindow && WidgetApplication() != nullptr) {
    if (QWidget* active = QApplication::activeWindow())
      return active;
  }
  return sToolkit.mWrapper.data();
}

bool GQUI::UseToolWindows() { return kToolWindows; }

void GQUI::GetGeometrySettingsPath(GPathName& outPath) {
  const GPathName folder = GFileSystem::GetSpecialFolder(kPlugInPrefsFolder);
  if (folder.IsEmpty()) {
    outPath = GPathName(kGeometryFileName);
    return;
  }
  outPath = GPathName(folder, GPathName(kGeometryFileName));
}

void GQUI::AddPluginLibraryPath() {
  GPathName module;
  GFileSystem::GetModuleBundlePath(module);
  QString folder;
  QCoreApplication::addLibraryPath(GQUIString::FromPathName(folder, module.GetParent()));
}

QString GQUI::GetResourceFilePath(const QString& inName) {
  if (QDir::isAbsolutePath(inName))
    return QFileInfo(inName).absoluteFilePath();
  GPathName module;
  GFileSystem::GetModuleBundlePath(module);
  const GPathName artwork(module.GetParent().GetParent(), GPathName("Resources/Artwork"));
  QString folder;
  return QFileInfo(QDir(GQUIString::FromPathName(folder, artwork)), inName).absoluteFilePath();
}

void GQUI::CenterOnCursorScreen(QWidget* inWidget) {
  if (inWidget == nullptr)
    return;
  QScreen* screen = ScreenAt(QCursor::pos());
  if (screen == nullptr)
    return;
  const QRect frame = inWidget->frameGeometry();
  const int width = frame.right() + 1 - frame.left();
  const int height = frame.bottom() + 1 - frame.top();
  const QRect area = screen->geometry();
  inWidget->move(area.left() - width / 2 + area.width() / 2, area.top() - height / 2 + area.height() / 2);
}

void GQUI::SetHostHooks(const HostHooks& inHooks) { sToolkit.mHooks = inHooks; }

void GQUI::CallModalBeginHook(WId inWindowID) {
  if (sToolkit.mHooks.mModalBegin != nullptr)
    sToolkit.mHooks.mModalBegin(inWindowID);
}

void GQUI::CallModalEndHook(WId inWindowID) {
  if (sToolkit.mHooks.mModalEnd != nullptr)
    sToolkit.mHooks.mModalEnd(inWindowID);
}

void GQUI::CallModelessBeginHook(WId inWindowID) {
  if (sToolkit.mHooks.mModelessBegin != nullptr)
    sToolkit.mHooks.mModelessBegin(inWindowID);
}

void GQUI::CallModelessEndHook(WId inWindowID) {
  if (sToolkit.mHooks.mModelessEnd != nullptr)
    sToolkit.mHooks.mModelessEnd(inWindowID);
}

void GQUI::CallActivationHook(WId inWindowID, i32 inState) {
  if (sToolkit.mHooks.mActivation != nullptr)
    sToolkit.mHooks.mActivation(inWindowID, inState);
}

bool GQUI::HasWidgetApplication() { return WidgetApplication() != nullptr; }

u32 GQUI::GetUseCount() { return sToolkit.mUseCount; }

QObject* GQUI::GetSharedApplication() { return sToolkit.mSharedApplication.data(); }

void GQUI::SetStartHookForTesting(void (*inHook)(u32 inStep)) { sToolkit.mStartHook = inHook; }
