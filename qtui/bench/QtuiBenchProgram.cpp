// The toolkit's benchmark program: the toolkit started (making its application) before the benchmarks, stopped after.
#include "QtuiBenchmarks.h"
#include "qtui/GQUI.h"
#include "testing/BenchMain.h"

namespace {

bool SetUp() {
  GQUI::Init();
  RegisterHelpHandlerBenchmarks();
  RegisterNotifyBenchmarks();
  RegisterUnitSpinBoxBenchmarks();
  return true;
}

void TearDown() { GQUI::Terminate(); }

}  // namespace

const BenchProgram kBenchProgram{"qtui", &SetUp, &TearDown};
