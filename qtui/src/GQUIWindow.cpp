// The dialog window base: parent and modality, remembered geometry, host hooks.
#include "qtui/GQUIWindow.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QSplitter>

#include "core/GException.h"
#include "core/GPathName.h"
#include "core/GString.h"
#include "core/GUserMessage.h"
#include "qtui/GQUI.h"
#include "qtui/GQUIString.h"

namespace {

// The events before which every open popup is closed.
bool ClosesPopups(QEvent::Type inType) {
  // Every change of size, visibility or activation closes popups first, so none stays floating
  // over a window that moved or went away.
  switch (inType) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Close:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
      return true;
    default:
      return false;
  }
}

void ClosePopups() {
  QWidget* previous = nullptr;
  // Each pass hides the active popup; the guard stops when hiding leaves the same popup active.
  while (QWidget* popup = QApplication::activePopupWidget()) {
    if (popup == previous)
      return;  // a popup that refuses to go would loop for ever
    popup->hide();
    previous = popup;
  }
}

// Geometry lives in an INI file at the native form of the path GQUI gives.
QString GeometryFile() {
  GPathName path;
  GQUI::GetGeometrySettingsPath(path);
  QString file;
  return GQUIString::FromNativePath(file, path);
}

}  // namespace

// Watchers are notified only when visibility actually changes.
void GQUIVisibilityWatcher::SetVisible(bool inVisible) {
  if (inVisible == mVisible)
    return;
  mVisible = inVisible;
  Notify();
}

// A null parent falls back to GQUI::GetDialogParent().
GQUIWindow::GQUIWindow(const GString& inTitle, bool inModal, QWidget* inParent)
    : QDialog(inParent != nullptr ? inParent : GQUI::GetDialogParent(), Qt::WindowFlags()),
      mModal(inModal),
      mBeginHookCalled(false),
      mHookWindowID(0),
      mWatcher(nullptr),
      mOwnsWatcher(false),
      mGeometryFile(GeometryFile()),
      mRestoreGeometry(true) {
  if (inModal) {
    setWindowModality(Qt::ApplicationModal);
    setModal(true);
  } else if (GQUI::UseToolWindows()) {
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);
    if (inParent != nullptr)
      setAttribute(Qt::WA_MacAlwaysShowToolWindow);
  }
  QString title;
  setWindowTitle(GQUIString::FromGString(title, inTitle));
  setSizeGripEnabled(true);
  // Screens being added or removed re-fit the saved geometry.
  connect(qGuiApp, &QGuiApplication::screenAdded, this, &GQUIWindow::OnScreenCountChanged);
  connect(qGuiApp, &QGuiApplication::screenRemoved, this, &GQUIWindow::OnScreenCountChanged);
}

// The geometry is saved first; the end hook then balances a begin hook left open, for example by a
// window deleted inside exec().
GQUIWindow::~GQUIWindow() {
  if (mRestoreGeometry)
    SaveGeometry();
  CallEndHook();
  if (mOwnsWatcher)
    delete mWatcher;
}

// The QPointer shows whether the window survived its own event loop.
int GQUIWindow::exec() {
  CallBeginHook();
  QPointer<GQUIWindow> self(this);
  const int result = QDialog::exec();
  if (self.isNull())
    return result;  // deleted inside its loop: the destructor called the end hook
  CallEndHook();
  return result;
}

void GQUIWindow::show() {
  CallBeginHook();
  QWidget::show();
  raise();
  activateWindow();
  // The control that the window chose for the focus keeps it; without one, the window takes it.
  QWidget* chosen = focusWidget();
  (chosen != nullptr ? chosen : this)->setFocus(Qt::OtherFocusReason);
}

// Example: class GQUIFoo with suffix "2" gives "Geometry/GQUIFoo2".
QString GQUIWindow::GetGeometryKey() const { return QStringLiteral("Geometry/") + mKeyName + mKeySuffix; }

// mKeyName is set only in showEvent, so a window never shown saves nothing.
void GQUIWindow::SaveGeometry() {
  if (mKeyName.isEmpty())
    return;
  QSettings settings(mGeometryFile, QSettings::IniFormat);
  const QString key = GetGeometryKey();
  settings.setValue(key, saveGeometry());
  // Splitters already deleted are skipped; each one is stored under the window key plus its object
  // name.
  for (i32 i = mSplitters.mCount - 1; i >= 0; --i) {
    if (QSplitter* splitter = mSplitters[i].data())
      settings.setValue(key + QLatin1Char('/') + splitter->objectName(), splitter->saveState());
  }
  // It lies among the user's preferences, which are the user's alone.
  settings.sync();
  QFile::setPermissions(mGeometryFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void GQUIWindow::RestoreGeometry() {
  if (mKeyName.isEmpty())
    return;
  QSettings settings(mGeometryFile, QSettings::IniFormat);
  const QString key = GetGeometryKey();
  // With nothing saved yet, the window is centred on the cursor's screen.
  if (settings.contains(key))
    restoreGeometry(settings.value(key).toByteArray());
  else
    GQUI::CenterOnCursorScreen(this);
  for (i32 i = mSplitters.mCount - 1; i >= 0; --i) {
    if (QSplitter* splitter = mSplitters[i].data())
      splitter->restoreState(settings.value(key + QLatin1Char('/') + splitter->objectName()).toByteArray());
  }
}

void GQUIWindow::AddSplitter(QSplitter* inSplitter) {
  if (inSplitter != nullptr)
    mSplitters.Append(QPointer<QSplitter>(inSplitter));
}

// The old watcher is deleted only if it was owned and is not the one being set again; a null
// watcher is never owned.
void GQUIWindow::SetVisibilityWatcher(GQUIVisibilityWatcher* inWatcher, bool inOwned) {
  if (mOwnsWatcher && mWatcher != inWatcher)
    delete mWatcher;
  mWatcher = inWatcher;
  mOwnsWatcher = inWatcher != nullptr && inOwned;
}

void GQUIWindow::OnScreenCountChanged() {
  if (!mRestoreGeometry)
    return;
  // Saving and then restoring makes Qt apply the geometry again to the new set of screens.
  SaveGeometry();
  RestoreGeometry();
}

bool GQUIWindow::event(QEvent* inEvent) {
  const QEvent::Type type = inEvent->type();
  // Popups close before the event is handled.
  if (ClosesPopups(type))
    ClosePopups();
  switch (type) {
    case QEvent::FocusOut:
      GQUI::CallActivationHook(winId(), GQUI::kFocusLost);
      break;
    case QEvent::Show:
      GQUI::CallActivationHook(winId(), GQUI::kShown);
      break;
    case QEvent::Hide:
      // A Hide event while the window still counts as visible is not reported as hidden.
      if (!isVisible())
        GQUI::CallActivationHook(winId(), GQUI::kHidden);
      break;
    case QEvent::WindowActivate:
      GQUI::CallActivationHook(winId(), GQUI::kActivated);
      break;
    default:
      break;
  }
  return QWidget::event(inEvent);
}

void GQUIWindow::showEvent(QShowEvent* inEvent) {
  // The class name of the most derived type keys the geometry, so each dialog class keeps its own
  // geometry.
  mKeyName = QString::fromLatin1(metaObject()->className());
  // Geometry is restored before the base show handling and before the watcher hears of the change.
  if (mRestoreGeometry)
    RestoreGeometry();
  QDialog::showEvent(inEvent);
  TellWatcher();
}

void GQUIWindow::hideEvent(QHideEvent* inEvent) {
  // The geometry is saved on every hide, not only on destruction.
  SaveGeometry();
  QWidget::hideEvent(inEvent);
  TellWatcher();
}

void GQUIWindow::CallBeginHook() {
  // The begin hook runs once until the end hook resets the flag, so calling exec() and then show()
  // does not call it twice.
  if (mBeginHookCalled)
    return;
  mBeginHookCalled = true;
  // The id is stored so that the end hook reports the same window even after the native window has
  // changed.
  mHookWindowID = winId();
  if (mModal)
    GQUI::CallModalBeginHook(mHookWindowID);
  else
    GQUI::CallModelessBeginHook(mHookWindowID);
}

void GQUIWindow::CallEndHook() {
  if (!mBeginHookCalled)
    return;
  mBeginHookCalled = false;
  if (mModal)
    GQUI::CallModalEndHook(mHookWindowID);
  else
    GQUI::CallModelessEndHook(mHookWindowID);
}

void GQUIWindow::TellWatcher() {
  if (mWatcher == nullptr)
    return;
  // Only GException is shown to the user here; any other exception propagates to the caller.
  try {
    mWatcher->SetVisible(isVisible());
  } catch (const GException& inError) {
    GUserMessage::GetInstance().ShowError(GString(), inError.GetMessageText());
  }
}
