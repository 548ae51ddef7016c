// A view of a pane's page.
#include "cocoa/View.h"

namespace cocoa {

View::~View() = default;

}  // namespace cocoa
