// The hover help's time idler: the idle signal drives the showing of due texts.
#include "qtui/GQUIHelpHandlerTimeIdler.h"

GQUIHelpHandlerTimeIdler::GQUIHelpHandlerTimeIdler(void (*inCallback)()) : mCallback(inCallback) {
  Subscribe(kIdleSignalID);
}

GQUIHelpHandlerTimeIdler::~GQUIHelpHandlerTimeIdler() { Unsubscribe(kIdleSignalID); }

void GQUIHelpHandlerTimeIdler::Receive(u32, const GEmptyMessage&) {
  // The callback may delete this idler: nothing of it is touched afterwards.
  mCallback();
}
