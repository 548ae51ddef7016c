// The hover-help listener's pass on one idle signal over 1,000 registered widgets (the cursor over one of them)
// against a plain loop over the same widgets' visibility and global rectangles.
#include <memory>
#include <vector>

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include <benchmark/benchmark.h>

#include "core/GEmptyMessage.h"
#include "core/GFramework.h"
#include "core/GSignal.h"
#include "core/GString.h"
#include "qtui/GQUIHelpHandler.h"
#include "testing/BenchMain.h"

namespace {

constexpr int kColumns = 40;
constexpr int kRows = 25;

int gArgc = 1;
char gProgram[] = "qtui_bench";
char* gArgv[] = {gProgram, nullptr};

struct BenchState {
  std::unique_ptr<QApplication> mApplication;
  std::unique_ptr<QWidget> mWindow;
  std::vector<QWidget*> mWidgets;
};
BenchState gState;

void IdleSignalToolkit(benchmark::State& ioState) {
  GSignal<GEmptyMessage>* idle = GSignal<GEmptyMessage>::GetSignal(100);
  for (auto _ : ioState)
    idle->Send(GEmptyMessage());
  ioState.counters["widget"] = benchmark::Counter(static_cast<double>(ioState.iterations()) * kColumns * kRows,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void IdleSignalPlainLoop(benchmark::State& ioState) {
  for (auto _ : ioState) {
    const QPoint cursor = QCursor::pos();
    int over = 0;
    for (QWidget* widget : gState.mWidgets) {
      if (widget->isVisible() && QRect(widget->mapToGlobal(QPoint(0, 0)), widget->geometry().size()).contains(cursor))
        ++over;
    }
    benchmark::DoNotOptimize(over);
  }
  ioState.counters["widget"] = benchmark::Counter(static_cast<double>(ioState.iterations()) * kColumns * kRows,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

bool SetUp() {
  GFramework::Init();
  gState.mApplication = std::make_unique<QApplication>(gArgc, gArgv);
  gState.mWindow = std::make_unique<QWidget>();
  gState.mWindow->setGeometry(50, 50, kColumns * 20, kRows * 12);
  GQUIHelpHandler::Init();
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      auto* widget = new QWidget(gState.mWindow.get());
      widget->setGeometry(column * 20, row * 12, 18, 10);
      gState.mWidgets.push_back(widget);
      GQUIHelpHandler::RegisterWidget(widget, GString("help"));
    }
  }
  gState.mWindow->show();
  QCursor::setPos(gState.mWidgets[517]->mapToGlobal(QPoint(5, 5)));
  benchmark::RegisterBenchmark("IdleSignal1000/qtui", &IdleSignalToolkit);
  benchmark::RegisterBenchmark("IdleSignal1000/plain_loop", &IdleSignalPlainLoop);
  return true;
}

void TearDown() {
  GQUIHelpHandler::Terminate();
  gState.mWidgets.clear();
  gState.mWindow.reset();
  gState.mApplication.reset();
  GFramework::Terminate();
}

}  // namespace

const BenchProgram kBenchProgram{"qtui", &SetUp, &TearDown};
