// The hover-help listener's pass on one idle signal over 1,000 registered widgets (the cursor over one of them)
// against a plain loop over the same widgets' visibility and global rectangles.
#include <memory>
#include <vector>

#include <QCursor>
#include <QWidget>

#include <benchmark/benchmark.h>

#include "QtuiBenchmarks.h"
#include "core/GEmptyMessage.h"
#include "core/GSignal.h"
#include "core/GString.h"
#include "qtui/GQUIHelpHandler.h"

namespace {

constexpr int kColumns = 40;
constexpr int kRows = 25;

// A shown window of 1,000 small widgets, each registered with a help text; made on first use, kept to the end.
struct HelpWindow {
  HelpWindow() {
    mWindow.setGeometry(50, 50, kColumns * 20, kRows * 12);
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        auto* widget = new QWidget(&mWindow);
        widget->setGeometry(column * 20, row * 12, 18, 10);
        mWidgets.push_back(widget);
        GQUIHelpHandler::RegisterWidget(widget, GString("help"));
      }
    }
    mWindow.show();
    QCursor::setPos(mWidgets[517]->mapToGlobal(QPoint(5, 5)));
  }
  QWidget mWindow;
  std::vector<QWidget*> mWidgets;
};

HelpWindow& TheWindow() {
  static HelpWindow* sWindow = new HelpWindow;  // deleted with the application
  return *sWindow;
}

void SetWidgetCounter(benchmark::State& ioState) {
  ioState.counters["widget"] = benchmark::Counter(static_cast<double>(ioState.iterations()) * kColumns * kRows,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void IdleSignalToolkit(benchmark::State& ioState) {
  TheWindow();
  GSignal<GEmptyMessage>* idle = GSignal<GEmptyMessage>::GetSignal(100);
  for (auto _ : ioState)
    idle->Send(GEmptyMessage());
  SetWidgetCounter(ioState);
}

void IdleSignalPlainLoop(benchmark::State& ioState) {
  const std::vector<QWidget*>& widgets = TheWindow().mWidgets;
  for (auto _ : ioState) {
    const QPoint cursor = QCursor::pos();
    int over = 0;
    for (QWidget* widget : widgets) {
      if (widget->isVisible() && QRect(widget->mapToGlobal(QPoint(0, 0)), widget->geometry().size()).contains(cursor))
        ++over;
    }
    benchmark::DoNotOptimize(over);
  }
  SetWidgetCounter(ioState);
}

}  // namespace

void RegisterHelpHandlerBenchmarks() {
  benchmark::RegisterBenchmark("IdleSignal1000/qtui", &IdleSignalToolkit);
  benchmark::RegisterBenchmark("IdleSignal1000/plain_loop", &IdleSignalPlainLoop);
}
