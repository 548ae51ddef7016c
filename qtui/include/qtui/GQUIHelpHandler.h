// GQUIHelpHandler: the hover help, which shows the help text of the widget under the mouse cursor in a help view of
// the same window.
#pragma once

#include <QPointer>
#include <QTextEdit>

#include "core/GArray.h"
#include "core/GStopwatch.h"
#include "core/GString.h"
#include "core/GTypes.h"

class GQUIHelpHandlerListener;
class GQUIHelpHandlerTimeIdler;
class QWidget;

// Process-wide state behind static operations: the registry of containers (widgets that own a help view, each with
// its Record), the queue of records waiting to show a text, and the time idler, which exists exactly while the
// queue is not empty. Everything is driven by the framework's idle signal (100): on each signal the listener
// (GQUIHelpHandlerListener) finds the registered widgets the cursor has entered or left and calls ShowHelp and
// HideHelp; the time idler shows the texts that are due. In a modeless window a text shows once the container's
// delay has passed; in a modal one at once.
//
// Use: between Init and Terminate (GQUI::Init and GQUI::Terminate call them), register help views with
// RegisterHelpView (a container widget, the QTextEdit that shows the texts, the delay) and the widgets inside the
// container with RegisterWidget (the widget and its help text); then send signal 100 from the host's idle time.
// Registrations made before Init or after Terminate are ignored. A container, help view or widget deleted while
// registered or queued is forgotten (on its destroyed signal) and never touched again. Main thread only.
class GQUIHelpHandler {
public:
  // One container's help view with the texts waiting for it. The pending texts and the widgets they belong to run
  // index for index; the last one is the one to show. Owned by the registry.
  class Record {
  public:
    Record(QTextEdit* inHelpView, u32 inDelay);
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    // Drops the last pending text and its widget; the stopwatch restarts when texts remain and stops otherwise.
    // Returns the number of texts left (0 for a record without texts).
    i32 PopText();
    // 1 while the stopwatch shows fewer milliseconds than the delay; otherwise stops the stopwatch, puts the last
    // pending text into the help view (when there are a text and a view) and returns 0.
    i32 ShowIfDue();

    QPointer<QTextEdit> mHelpView;
    GArray<GString> mTexts;
    // Identities only: a widget is removed with its text when it is deleted.
    GArray<QWidget*> mWidgets;
    GStopwatch mStopwatch;
    // Milliseconds from entering a widget of a modeless window to showing its text.
    u32 mDelay;
  };

  GQUIHelpHandler() = delete;

  // Makes the listener when there is none.
  static void Init();
  // Deletes the listener, the time idler, the queue and the registry's records.
  static void Terminate();

  // Makes inContainer (not null) the owner of the help view inView with the delay inDelay in milliseconds; a
  // registration of the same container replaces the earlier one. Nothing before Init.
  static void RegisterHelpView(QWidget* inContainer, QTextEdit* inView, u32 inDelay);
  // Gives inWidget (not null) the help text inText, shown in the help view of the nearest registered container
  // that holds it. Nothing before Init.
  static void RegisterWidget(QWidget* inWidget, const GString& inText);

  // The cursor has entered inWidget: the record of the nearest registered container from the widget up through its
  // parents (none: nothing happens) gets the text, pending in a modeless window, shown at once in a modal one.
  static void ShowHelp(QWidget* inWidget, const GString& inText);
  // The cursor has left inWidget: the record's last pending text is dropped; the record leaves the queue when no
  // text is left, otherwise it is queued so that the text now last shows after the delay.
  static void HideHelp(QWidget* inWidget);
  // Adds the record to the queue unless it is there; the first record queued makes the time idler.
  static void Enqueue(Record* inRecord);
  // Removes the record from the queue (loops over the queue go on correctly); an empty queue deletes the time idler.
  static void Dequeue(Record* inRecord);
  // Every queued record, in queue order, gets ShowIfDue; a record that showed its text leaves the queue.
  static void OnIdle();
  // A widget is being deleted: its pending texts leave every record (a record left without texts leaves the
  // queue); the listener forgets the widget itself.
  static void ForgetWidget(QWidget* inWidget);

  // Read access for tests and diagnostics.
  static GQUIHelpHandlerListener* GetListener();
  static GQUIHelpHandlerTimeIdler* GetTimeIdler();
  static i32 GetQueueCount();
  // The record of a registered container, or null.
  static Record* FindRecord(QWidget* inContainer);
};
