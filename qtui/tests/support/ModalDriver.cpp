// Acting on modal widgets from inside their loops, typing, settling layouts.
#include "ModalDriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

// How often the timer looks for a modal widget.
constexpr int kCheckMilliseconds = 5;
// After 10 s with no modal widget, the test fails.
constexpr qint64 kLimitMilliseconds = 10000;

}  // namespace

// The timer starts now but first fires once the caller enters the modal loop, which delivers timer
// events.
void WhenModalShows(std::function<void(QWidget*)> inAction, QWidget* inNotThis) {
  // Owned by the application, so that a timer whose deletion is still due goes with it.
  auto* timer = new QTimer(qApp);
  QElapsedTimer clock;
  clock.start();
  QPointer<QWidget> notThis(inNotThis);
  const bool excluding = inNotThis != nullptr;
  // clock is copied into the lambda, so its start time is kept. The QPointer is captured too, so a
  // deleted excluded widget is noticed.
  QObject::connect(timer, &QTimer::timeout, [timer, clock, notThis, excluding, inAction] {
    QWidget* modal = QApplication::activeModalWidget();
    // If the excluded widget has been deleted, nothing is excluded.
    const bool excluded = excluding && !notThis.isNull() && modal == notThis.data();
    if (modal != nullptr && modal->isVisible() && !excluded) {
      // The timer is stopped before inAction, so it cannot fire again inside any loop that
      // inAction runs.
      timer->stop();
      timer->deleteLater();
      inAction(modal);
      return;
    }
    if (clock.elapsed() < kLimitMilliseconds)
      return;
    timer->stop();
    timer->deleteLater();
    ADD_FAILURE() << "no modal widget showed within " << kLimitMilliseconds << " ms";
  });
  timer->start(kCheckMilliseconds);
}

void TypeText(QWidget* inWidget, const QString& inText) {
  for (const QChar character : inText) {
    // The key code is 0, so only the text carries the character.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
    QApplication::sendEvent(inWidget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
    QApplication::sendEvent(inWidget, &release);
  }
}

void SettleLayouts() {
  // Ten rounds. Each round delivers the requests posted by the round before.
  constexpr int kLayoutDepth = 10;
  for (int round = 0; round < kLayoutDepth; ++round)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

}  // namespace testsupport
