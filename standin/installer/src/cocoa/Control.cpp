// A control and its action.
#include "cocoa/Control.h"

namespace cocoa {

Control::~Control() = default;

void Control::SendAction() const {
  if (mAction)
    mAction();
}

}  // namespace cocoa
