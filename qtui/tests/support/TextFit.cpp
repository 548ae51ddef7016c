// Whether a line edit shows the whole of its text.
#include "TextFit.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QRect>
#include <QVariant>

namespace testsupport {

namespace {

// Where the cursor stands, once a paint has scrolled the text for it.
int CursorX(QLineEdit* inEdit) {
  inEdit->grab();
  return inEdit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
}

}  // namespace

::testing::AssertionResult ShowsWholeText(QLineEdit* inEdit) {
  const QString text = inEdit->text();
  const int advance = inEdit->fontMetrics().horizontalAdvance(text);
  const int width = inEdit->contentsRect().width();
  if (advance > width)
    return ::testing::AssertionFailure() << '"' << text.toStdString() << "\" is " << advance
                                         << " pixels wide, its field " << width;
  const int position = inEdit->cursorPosition();
  inEdit->home(false);
  const int start = CursorX(inEdit);
  inEdit->end(false);
  const int end = CursorX(inEdit);
  inEdit->setCursorPosition(position);
  if (end - start < advance)
    return ::testing::AssertionFailure() << '"' << text.toStdString() << "\" scrolls by " << advance - (end - start)
                                         << " pixels in a field of " << width;
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
