// GQUIMainThreadPump: runs the calls that other threads hand to the main thread from Qt's event loop.
#pragma once

#include <QObject>

// While one pump is installed, the platform's main-thread wake hook posts an event to it from the handing thread
// (nothing else happens on that thread), and the pump, receiving the event on the main thread, runs every queued
// call (GPlatform::RunMainThreadCalls), also inside modal loops. GQUI::Init installs the one pump once an application
// object exists; GQUI::Terminate removes the hook, then the pump. The hook and the removal meet under one lock, so
// that no event is posted to a pump being deleted.
class GQUIMainThreadPump : public QObject {
public:
  // Makes the pump, sets the wake hook and posts one event for calls queued before.
  static void Install();
  // Removes the hook and deletes the pump; nothing when none is installed.
  static void Remove();

  bool event(QEvent* inEvent) override;

private:
  GQUIMainThreadPump() = default;

  // The wake hook, on the handing thread.
  static void Wake();
};
