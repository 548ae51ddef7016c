// GQEventsSenderHelper: makes Qt deliver its posted events when the framework's idle tick arrives.
#pragma once

#include "core/GEmptyMessage.h"
#include "core/GReceiver.h"

// A receiver that GQUI::Init makes, when it made the Qt application, and subscribes to the idle tick (signal 101);
// on any signal it receives, Qt delivers every posted event (QCoreApplication::sendPostedEvents for all receivers
// and event types). GQUI::Terminate unsubscribes and deletes it. Main thread only.
class GQEventsSenderHelper : public GReceiver<GEmptyMessage> {
public:
  // The framework's idle tick.
  static constexpr u32 kIdleTickSignalID = 101;

  void Receive(u32 inSignalID, const GEmptyMessage& inMessage) override;
};
