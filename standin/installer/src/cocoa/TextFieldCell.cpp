// A text field cell.
#include "cocoa/TextFieldCell.h"

namespace cocoa {

TextFieldCell::~TextFieldCell() = default;

}  // namespace cocoa
