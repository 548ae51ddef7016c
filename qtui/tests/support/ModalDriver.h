// Driving the event loop in tests: acting on a modal widget from inside its own loop, typing, settling layouts.
#pragma once

#include <functional>

class QString;
class QWidget;

namespace testsupport {

// Calls inAction with the application's active modal widget as soon as one is visible (and is not inNotThis),
// from inside that widget's modal loop. Checks every 5 ms for at most 10 s; after that the test fails and nothing
// is called. Schedule it before the call that runs the loop.
void WhenModalShows(std::function<void(QWidget*)> inAction, QWidget* inNotThis = nullptr);

// Types inText into inWidget, one key press and release per character carrying the character as its text (so that
// any letter can be typed, not only those of the keyboard's keys).
void TypeText(QWidget* inWidget, const QString& inText);

// Lets the layouts take the sizes their contents ask for: each nested layout that is done asks the one around it
// in a request of its own, which a later round delivers.
void SettleLayouts();

}  // namespace testsupport
