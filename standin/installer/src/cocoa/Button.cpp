// A push button.
#include "cocoa/Button.h"

namespace cocoa {

Button::~Button() = default;

}  // namespace cocoa
