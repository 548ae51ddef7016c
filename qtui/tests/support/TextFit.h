// Whether a line edit shows the whole of its text.
#pragma once

#include <gtest/gtest.h>

class QLineEdit;

namespace testsupport {

// Success when inEdit shows its text whole: the text's advance in the edit's font fits the edit's contents
// rectangle, and with the cursor at the end the text has not scrolled (the cursor stands the text's advance to
// the right of where it stands at the beginning). The cursor goes back where it was; the edit is painted to place
// its text.
::testing::AssertionResult ShowsWholeText(QLineEdit* inEdit);

}  // namespace testsupport
