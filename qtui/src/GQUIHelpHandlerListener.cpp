// The hover help's listener: entering and leaving registered widgets on each idle signal.
#include "qtui/GQUIHelpHandlerListener.h"

#include <QCursor>
#include <QObject>
#include <QRect>
#include <QWidget>

#include "qtui/GQUIHelpHandler.h"
#include "qtui/GQUIHelpHandlerTimeIdler.h"

namespace {

// The widget's rectangle in global coordinates: its top left corner mapped to the screen, its geometry's size.
QRect GlobalRect(const QWidget* inWidget) {
  // The origin is mapped to screen coordinates so the rectangle can be compared with
  // QCursor::pos(), which is global.
  return QRect(inWidget->mapToGlobal(QPoint(0, 0)), inWidget->geometry().size());
}

}  // namespace

// mWatcher is the context of every destroyed connection. Deleting the listener therefore drops
// those connections, so no lambda can run with a dangling this.
GQUIHelpHandlerListener::GQUIHelpHandlerListener() : mDepth(0), mWatcher(std::make_unique<QObject>()) {
  Subscribe(GQUIHelpHandlerTimeIdler::kIdleSignalID);
}

GQUIHelpHandlerListener::~GQUIHelpHandlerListener() { Unsubscribe(GQUIHelpHandlerTimeIdler::kIdleSignalID); }

void GQUIHelpHandlerListener::RegisterWidget(QWidget* inWidget, const GString& inText) {
  // A positive mDepth means Receive is walking mTexts. A registration made then is queued in
  // mPending, and FinishWalk replays it once the walk ends.
  if (mDepth > 0) {
    mPending.Append(PendingRegistration{inWidget, inText});
    return;
  }
  i32 slot = 0;
  // Registering a known widget again only replaces its text and clears the gone mark. The
  // destroyed connection is made once per widget.
  const bool known = mTexts.Find(inWidget, slot) >= 0;
  mTexts.Insert(inWidget, Entry{inText, false});
  if (known)
    return;
  QObject::connect(inWidget, &QObject::destroyed, mWatcher.get(), [this, inWidget] {
    ForgetWidget(inWidget);
    GQUIHelpHandler::ForgetWidget(inWidget);
  });
}

// The widget also leaves mEntered and any pending registrations, so a queued registration cannot
// bring back a destroyed widget.
void GQUIHelpHandlerListener::ForgetWidget(QWidget* inWidget) {
  mEntered.Remove(inWidget);
  for (i32 i = mPending.mCount - 1; i >= 0; --i) {
    if (mPending[i].mWidget == inWidget)
      mPending.RemoveAt(i);
  }
  i32 slot = 0;
  if (mTexts.Find(inWidget, slot) < 0)
    return;
  // During a walk the entry is only marked gone, and FinishWalk removes it later, so the map is
  // not changed under the loop.
  if (mDepth > 0) {
    mTexts.ValueAt(slot).mGone = true;
    return;
  }
  mTexts.Remove(inWidget);
}

// Runs on each idle signal. First, each entered widget the cursor has left gets HideHelp. Then
// each visible, registered widget newly under the cursor gets ShowHelp once.
void GQUIHelpHandlerListener::Receive(u32 inSignalID, const GEmptyMessage&) {
  if (inSignalID != GQUIHelpHandlerTimeIdler::kIdleSignalID)
    return;
  const QPoint cursor = QCursor::pos();
  for (GArrayIterator<QWidget*> it(mEntered); it.Next();) {
    QWidget* widget = it.Get();
    if (GlobalRect(widget).contains(cursor))
      continue;
    mEntered.RemoveAt(it.mIndex);
    GQUIHelpHandler::HideHelp(widget);
  }
  // ShowHelp can lead to widgets being registered or destroyed. Raising the depth defers those
  // changes until the walk is over.
  ++mDepth;
  try {
    for (i32 slot = 0; slot < mTexts.mCapacity; ++slot) {
      if (!mTexts.IsUsed(slot) || mTexts.ValueAt(slot).mGone)
        continue;
      QWidget* widget = mTexts.KeyAt(slot);
      if (!widget->isVisible() || !GlobalRect(widget).contains(cursor))
        continue;
      bool entered = false;
      for (i32 i = 0; i < mEntered.mCount && !entered; ++i)
        entered = mEntered[i] == widget;
      if (entered)
        continue;
      mEntered.Append(widget);
      // A copy: the entry may be replaced while the text is shown.
      const GString text(mTexts.ValueAt(slot).mText);
      GQUIHelpHandler::ShowHelp(widget, text);
    }
  } catch (...) {
    // On an exception the depth is restored and the deferred work is done before rethrowing, so
    // later calls are not stuck deferring.
    --mDepth;
    FinishWalk();
    throw;
  }
  --mDepth;
  FinishWalk();
}

// Works only at the outermost depth. It removes the entries marked gone, then replays the pending
// registrations in arrival order. Since the depth is now 0, RegisterWidget applies them directly.
void GQUIHelpHandlerListener::FinishWalk() {
  if (mDepth > 0)
    return;
  for (i32 slot = 0; slot < mTexts.mCapacity; ++slot) {
    if (!mTexts.IsUsed(slot) || !mTexts.ValueAt(slot).mGone)
      continue;
    QWidget* const gone = mTexts.KeyAt(slot);
    mTexts.Remove(gone);
  }
  while (mPending.mCount > 0) {
    const PendingRegistration registration = mPending[0];
    mPending.RemoveAt(0);
    RegisterWidget(registration.mWidget, registration.mText);
  }
}
