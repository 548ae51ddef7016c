// The unit spin box's evaluation of a ten-term expression with units (GQUIUnitSpinBox::valueFromText) against
// QString::toDouble of one number.
#include <memory>

#include <QString>

#include <benchmark/benchmark.h>

#include "QtuiBenchmarks.h"
#include "core/GPrefMemoryModule.h"
#include "core/GPrefs.h"
#include "core/GUnits.h"
#include "qtui/GQUIUnitSpinBox.h"

namespace {

// Ten terms: units, a sign, a product, a quotient, a decimal comma.
const QString kExpression = QStringLiteral("1mm + 2cm -3in + 4pt + 5p * 2 / 4 + 6,5 - 7mm + 8");

// A box in millimetres, made on first use (the program's application exists by then).
GQUIUnitSpinBox& TheBox() {
  static GQUIUnitSpinBox* sBox = [] {
    GPrefs::RegisterModule(GPrefs::kDefaultLevel, new GPrefMemoryModule, true);
    GUnits::SetCurrentUnit(GUnits::kMillimeter);
    return new GQUIUnitSpinBox;  // never deleted: it lives to the end of the process
  }();
  return *sBox;
}

void ValueFromTextToolkit(benchmark::State& ioState) {
  const GQUIUnitSpinBox& box = TheBox();
  for (auto _ : ioState)
    benchmark::DoNotOptimize(box.valueFromText(kExpression));
}

void ValueFromTextQStringToDouble(benchmark::State& ioState) {
  const QString number = QStringLiteral("28.3465");
  for (auto _ : ioState)
    benchmark::DoNotOptimize(number.toDouble());
}

}  // namespace

void RegisterUnitSpinBoxBenchmarks() {
  benchmark::RegisterBenchmark("ValueFromText10Terms/qtui", &ValueFromTextToolkit);
  benchmark::RegisterBenchmark("ValueFromText10Terms/qstring_todouble", &ValueFromTextQStringToDouble);
}
