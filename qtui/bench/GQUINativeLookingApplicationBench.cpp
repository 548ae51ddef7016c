// The toolkit's application's notify against QApplication::notify on the same object and the same stream of
// 100,000 events: ordinary events to widgets with one Polish event in every hundred (the widgets already carry a
// size, as after their first polish). The "event" counter is the time per event.
#include <memory>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include "QtuiBenchmarks.h"
#include "qtui/GQUINativeLookingApplication.h"

namespace {

constexpr int kEvents = 100000;
constexpr int kWidgets = 100;

using ToolkitApplication = GQUINativeLookingApplication<QApplication>;

struct EventStream {
  EventStream() : mOrdinary(QEvent::User), mPolish(QEvent::Polish) {
    for (int i = 0; i < kWidgets; ++i) {
      mWidgets.push_back(std::make_unique<QPushButton>());
      mWidgets.back()->ensurePolished();
    }
  }
  QEvent* EventAt(int inIndex) { return inIndex % 100 == 99 ? &mPolish : &mOrdinary; }
  QWidget* ReceiverAt(int inIndex) { return mWidgets[static_cast<size_t>(inIndex % kWidgets)].get(); }

  QEvent mOrdinary;
  QEvent mPolish;
  std::vector<std::unique_ptr<QPushButton>> mWidgets;
};

EventStream& TheStream() {
  static EventStream* sStream = new EventStream;  // its widgets go with the application
  return *sStream;
}

void SetEventCounter(benchmark::State& ioState) {
  ioState.counters["event"] = benchmark::Counter(static_cast<double>(ioState.iterations()) * kEvents,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void NotifyToolkit(benchmark::State& ioState) {
  EventStream& stream = TheStream();
  QApplication* application = static_cast<ToolkitApplication*>(qApp);
  for (auto _ : ioState) {
    for (int i = 0; i < kEvents; ++i)
      benchmark::DoNotOptimize(application->notify(stream.ReceiverAt(i), stream.EventAt(i)));
  }
  SetEventCounter(ioState);
}

void NotifyQApplication(benchmark::State& ioState) {
  EventStream& stream = TheStream();
  QApplication* application = qApp;
  for (auto _ : ioState) {
    for (int i = 0; i < kEvents; ++i)
      benchmark::DoNotOptimize(application->QApplication::notify(stream.ReceiverAt(i), stream.EventAt(i)));
  }
  SetEventCounter(ioState);
}

}  // namespace

void RegisterNotifyBenchmarks() {
  if (dynamic_cast<ToolkitApplication*>(qApp) == nullptr)
    return;  // the toolkit did not make the application: nothing to compare
  benchmark::RegisterBenchmark("Notify100000/qtui", &NotifyToolkit)->Unit(benchmark::kMillisecond)->Repetitions(5);
  benchmark::RegisterBenchmark("Notify100000/QApplication", &NotifyQApplication)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(5);
}
