// The events sender: posted Qt events delivered on the idle tick.
#include "qtui/GQEventsSenderHelper.h"

#include <QCoreApplication>

void GQEventsSenderHelper::Receive(u32, const GEmptyMessage&) { QCoreApplication::sendPostedEvents(nullptr, 0); }
