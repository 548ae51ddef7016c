// GQUIWidgetWrapper: the hidden widget that stands in for the host's main window as the parent of dialogs.
#pragma once

#include <QWidget>

// A parentless widget that is never shown. Every widget added to it as a child gets it as an event filter; once the
// wrapper has been closed (or on a Destroy event), a child that carries Qt::WA_DeleteOnClose makes the wrapper
// schedule its own deletion (deleteLater) and remove itself as that child's filter. It never consumes an event.
// GQUI owns the one wrapper (SetHostWindowProvider makes it) and holds it as a QPointer, so that a wrapper that
// deleted itself is never handed out again. Main thread only; made only while a QApplication exists.
class GQUIWidgetWrapper : public QWidget {
public:
  GQUIWidgetWrapper();

  bool IsClosed() const { return mClosed; }

  bool eventFilter(QObject* inWatched, QEvent* inEvent) override;

protected:
  void childEvent(QChildEvent* inEvent) override;
  void closeEvent(QCloseEvent* inEvent) override;

private:
  bool mClosed;
};
