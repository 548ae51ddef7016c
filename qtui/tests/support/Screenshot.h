// Screenshots of windows on a real X server, kept as the artefacts of the X11 tests.
#pragma once

class QImage;
class QWidget;

namespace testsupport {

// Waits (at most 10 s) until inWindow is exposed, lets its first paint through, paints it and grabs it from its
// screen; a null image when it never showed.
QImage GrabShownWindow(QWidget* inWindow);

// Whether inImage has a pixel of another colour than its first: it shows a window, not an empty area.
bool ShowsMoreThanOneColour(const QImage& inImage);

}  // namespace testsupport
