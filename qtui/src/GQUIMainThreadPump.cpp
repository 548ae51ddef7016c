// Calls handed to the main thread, run from Qt's event loop.
#include "GQUIMainThreadPump.h"

#include <mutex>

#include <QCoreApplication>
#include <QEvent>

#include "core/GPlatform.h"

namespace {

// The event type of the pump's wake-ups, registered with Qt on first use.
QEvent::Type RunCallsEvent() {
  static const QEvent::Type sType = static_cast<QEvent::Type>(QEvent::registerEventType());
  return sType;
}

std::mutex sMutex;
GQUIMainThreadPump* sPump = nullptr;

}  // namespace

void GQUIMainThreadPump::Install() {
  if (sPump != nullptr)
    return;
  {
    std::lock_guard<std::mutex> lock(sMutex);
    sPump = new GQUIMainThreadPump;
  }
  GPlatform::SetMainThreadWakeHook(&GQUIMainThreadPump::Wake);
  Wake();
}

void GQUIMainThreadPump::Remove() {
  GPlatform::SetMainThreadWakeHook(nullptr);
  GQUIMainThreadPump* pump = nullptr;
  {
    std::lock_guard<std::mutex> lock(sMutex);
    pump = sPump;
    sPump = nullptr;
  }
  // Events still posted to it are dropped with it.
  delete pump;
}

bool GQUIMainThreadPump::event(QEvent* inEvent) {
  if (inEvent->type() != RunCallsEvent())
    return QObject::event(inEvent);
  // A call's failure belongs to the thread that handed it over (the platform passes it back there).
  GPlatform::RunMainThreadCalls();
  return true;
}

void GQUIMainThreadPump::Wake() {
  std::lock_guard<std::mutex> lock(sMutex);
  if (sPump != nullptr)
    QCoreApplication::postEvent(sPump, new QEvent(RunCallsEvent()));
}
