// GQUIHelpHandlerTimeIdler: the receiver of the idle signal that shows the hover-help texts once they are due.
#pragma once

#include "core/GEmptyMessage.h"
#include "core/GReceiver.h"

// Subscribed to the idle signal (100) from its construction to its destruction; on each idle signal it calls its
// callback (GQUIHelpHandler::OnIdle). GQUIHelpHandler makes one when its queue gets its first record and deletes it
// when the queue empties (the callback may delete the idler that calls it). Main thread only.
class GQUIHelpHandlerTimeIdler : public GReceiver<GEmptyMessage> {
public:
  // The framework's idle signal.
  static constexpr u32 kIdleSignalID = 100;

  explicit GQUIHelpHandlerTimeIdler(void (*inCallback)());
  ~GQUIHelpHandlerTimeIdler() override;

  // Calls the callback; the id is not looked at (the idler listens to the idle signal only).
  void Receive(u32 inSignalID, const GEmptyMessage& inMessage) override;

private:
  void (*mCallback)();
};
