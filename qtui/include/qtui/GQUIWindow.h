// GQUIWindow: the base of the toolkit's and the plug-in's dialog windows, which remember their size and position.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include "core/GArray.h"
#include "core/GSubjectT.h"

class GString;
class QSplitter;

// The subject a window tells when its visible state changes: it remembers the last state it was told of and
// notifies its observers (GSubjectT<>::Notify) only when the state differs.
class GQUIVisibilityWatcher : public GSubjectT<> {
public:
  bool IsVisible() const { return mVisible; }
  // Remembers inVisible and notifies when it differs from the remembered state.
  void SetVisible(bool inVisible);

private:
  bool mVisible = false;
};

// A QDialog with a title given as a framework string, its parent and modality chosen the toolkit's way, and its
// geometry kept across runs in the Qt settings file GQUI::GetGeometrySettingsPath (INI format), one entry per
// window class:
//
//   | key                                         | value                               |
//   |---------------------------------------------|-------------------------------------|
//   | "Geometry/" + class name + key suffix       | QWidget::saveGeometry of the window |
//   | that key + "/" + a splitter's object name   | QSplitter::saveState of it          |
//
// The class name is metaObject()->className() (a subclass needs Q_OBJECT for an entry of its own); the suffix is
// empty. The geometry is saved when the window is hidden (also at the end of exec), when a screen comes or goes and
// when the window is destroyed; it is restored at every show (centred on the cursor's screen without an entry) and
// when a screen comes or goes. A window that was never shown saves nothing.
//
// Modal windows are application-modal; modeless ones become tool windows (GQUI::UseToolWindows). Around its modal
// loop or its modeless life the window calls the host's begin and end hooks once each with its window id, and it
// reports focus loss, show, hide and activation to the activation hook (GQUI). Main thread only; a QApplication
// must exist. The window owns its watcher when it is given one owned; splitters belong to their parents.
class GQUIWindow : public QDialog {
  Q_OBJECT

public:
  // inParent null: the toolkit's dialog parent (GQUI::GetDialogParent). No window flags are given; a modal window
  // is application-modal; a modeless one is a tool window, which also shows while its parent is inactive when the
  // caller gave the parent.
  GQUIWindow(const GString& inTitle, bool inModal, QWidget* inParent);
  ~GQUIWindow() override;

  // The begin hook once, then QDialog::exec, then the end hook; the dialog's result.
  int exec() override;

  // Stores the geometry (and the registered splitters' states, last to first) under the window's key; nothing
  // while the window was never shown.
  void SaveGeometry();
  // Restores what SaveGeometry stored (Qt keeps a restored window on an existing screen); without an entry the
  // window is centred on the screen under the cursor; then the registered splitters, last to first. Nothing while
  // the window was never shown.
  void RestoreGeometry();

  // Registers a splitter (null is ignored) whose state is kept with the geometry, under its object name.
  void AddSplitter(QSplitter* inSplitter);
  // Attaches the watcher told of visible-state changes (null: none); inOwned makes it the window's to delete. A
  // previous owned watcher is deleted.
  void SetVisibilityWatcher(GQUIVisibilityWatcher* inWatcher, bool inOwned);

  // The geometry file's native path, fixed at construction, and the key of the window's entry ("Geometry/" until
  // the window is first shown).
  const QString& GetGeometryFile() const { return mGeometryFile; }
  QString GetGeometryKey() const;

public slots:
  // The begin hook once, then shows, raises and activates the window and gives the keyboard focus to the control
  // the window chose for it (its focus widget), else to the window.
  void show();
  // Saves and restores the geometry when the restore flag is set.
  void OnScreenCountChanged();

protected:
  bool event(QEvent* inEvent) override;
  void showEvent(QShowEvent* inEvent) override;
  void hideEvent(QHideEvent* inEvent) override;

private:
  void CallBeginHook();
  void CallEndHook();
  // Tells the watcher the visible state; a framework failure of its observers is shown through the user-message
  // sink instead of reaching Qt's event loop.
  void TellWatcher();

  bool mModal;
  bool mBeginHookCalled;
  WId mHookWindowID;
  GQUIVisibilityWatcher* mWatcher;
  bool mOwnsWatcher;
  QString mGeometryFile;
  QString mKeyName;
  QString mKeySuffix;
  GArray<QPointer<QSplitter>> mSplitters;
  bool mRestoreGeometry;
};
