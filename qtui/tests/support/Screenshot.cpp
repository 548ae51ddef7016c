// Screenshots of windows on a real X server.
#include "Screenshot.h"

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace testsupport {

QImage GrabShownWindow(QWidget* inWindow) {
  constexpr int kWaitMilliseconds = 10000;
  // Returns a null image if the window is not exposed within 10 s.
  if (!QTest::qWaitForWindowExposed(inWindow, kWaitMilliseconds))
    return QImage();
  QTest::qWait(0);  // let the first paint through
  // repaint paints at once, before the grab.
  inWindow->repaint();
  return inWindow->screen()->grabWindow(inWindow->winId()).toImage();
}

// Samples every second pixel in both directions. A 100 x 100 image, for example, has 50 x 50 =
// 2500 pixels checked against the one at (0, 0). A null image gives false.
bool ShowsMoreThanOneColour(const QImage& inImage) {
  if (inImage.isNull())
    return false;
  const QRgb first = inImage.pixel(0, 0);
  for (int y = 0; y < inImage.height(); y += 2) {
    for (int x = 0; x < inImage.width(); x += 2) {
      if (inImage.pixel(x, y) != first)
        return true;
    }
  }
  return false;
}

}  // namespace testsupport
