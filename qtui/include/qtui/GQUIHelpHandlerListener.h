// GQUIHelpHandlerListener: the receiver of the idle signal that follows the mouse cursor over the widgets that
// have a help text.
#pragma once

#include <memory>

#include "core/GArray.h"
#include "core/GEmptyMessage.h"
#include "core/GHashMap.h"
#include "core/GReceiver.h"
#include "core/GString.h"

class QObject;
class QWidget;

// Holds the registered widgets with their help texts and the list of widgets the cursor is over, in the order it
// entered them. On each idle signal (100) it compares the cursor position with the widgets' global rectangles:
// a widget the cursor has left leaves the list (GQUIHelpHandler::HideHelp), a visible registered widget it has
// entered joins it (GQUIHelpHandler::ShowHelp with the widget's text). Subscribed to the idle signal from its
// construction to its destruction; GQUIHelpHandler::Init makes the one listener and Terminate deletes it.
//
// A widget deleted while registered is forgotten at once (on its destroyed signal) and never touched again;
// registrations and removals that happen while the registered widgets are being walked (a help view's text change
// may run any code) wait until the walk is over, so that the walk never sees the map change. Main thread only.
class GQUIHelpHandlerListener : public GReceiver<GEmptyMessage> {
public:
  GQUIHelpHandlerListener();
  ~GQUIHelpHandlerListener() override;

  // Gives inWidget (not null) the help text inText, replacing an earlier one.
  void RegisterWidget(QWidget* inWidget, const GString& inText);
  // Forgets a widget (being deleted): its text, its place in the entered list.
  void ForgetWidget(QWidget* inWidget);

  // The leave and enter steps for the cursor position; signals other than the idle signal are ignored.
  void Receive(u32 inSignalID, const GEmptyMessage& inMessage) override;

  // Read access for tests and diagnostics: the number of registered widgets and of widgets the cursor is over.
  i32 GetRegisteredCount() const { return mTexts.mCount; }
  i32 GetEnteredCount() const { return mEntered.mCount; }

private:
  // A registered widget's text; a widget forgotten during a walk is marked gone and removed after it.
  struct Entry {
    GString mText;
    bool mGone;
  };
  // A registration made during a walk, applied after it.
  struct PendingRegistration {
    QWidget* mWidget;
    GString mText;
  };

  // Removes the entries marked gone and applies the registrations that waited, once no walk runs.
  void FinishWalk();

  GHashMap<QWidget*, Entry> mTexts;
  // Raised while mTexts is walked.
  i32 mDepth;
  // The widgets the cursor is over, in the order it entered them (identities only: a deleted one is removed).
  GArray<QWidget*> mEntered;
  GArray<PendingRegistration> mPending;
  // The context of the destroyed connections: deleting it disconnects them all.
  std::unique_ptr<QObject> mWatcher;
};
