// Benchmark of formatting a length in the current unit (read from the preferences each time, as a spin box
// does on every redraw) against snprintf of the same value in a fixed unit. At the end the ratio of the
// unit formatter's time to snprintf's is printed.
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "core/GFramework.h"
#include "core/GPrefMemoryModule.h"
#include "core/GPrefs.h"
#include "core/GUnits.h"
#include "testing/BenchMain.h"

namespace {

constexpr u32 kDecimals = 2;

void FormatUnits(benchmark::State& state) {
  GUnits::SetCurrentUnit(static_cast<GUnit>(state.range(0)));
  GString text;
  double points = 0.0;
  for (auto _ : state) {
    GUnits::FormatLength(text, kDecimals, points);
    benchmark::DoNotOptimize(text);
    points += 0.37;
  }
}

void FormatSnprintf(benchmark::State& state) {
  const GUnit unit = static_cast<GUnit>(state.range(0));
  const double factor = GUnits::GetUnitFactor(unit);
  const std::string abbreviation = unit == GUnits::kInch ? "in" : "mm";
  const int decimals = unit == GUnits::kMillimeter ? kDecimals : kDecimals + 1;
  char buffer[64];
  std::string text;
  double points = 0.0;
  for (auto _ : state) {
    std::snprintf(buffer, sizeof(buffer), "%.*f %s", decimals, points / factor, abbreviation.c_str());
    text = buffer;
    benchmark::DoNotOptimize(text);
    points += 0.37;
  }
}

}  // namespace

namespace {

bool SetUp() {
  GFramework::Init();
  GPrefs::RegisterModule(GPrefs::kDefaultLevel, new GPrefMemoryModule, true);
  for (GUnit unit : {GUnits::kInch, GUnits::kMillimeter}) {
    const std::string workload = std::string("FormatLength_") + (unit == GUnits::kInch ? "in" : "mm");
    benchmark::RegisterBenchmark((workload + "/GUnits").c_str(), FormatUnits)->Arg(unit);
    benchmark::RegisterBenchmark((workload + "/snprintf").c_str(), FormatSnprintf)->Arg(unit);
  }
  return true;
}

}  // namespace

const BenchProgram kBenchProgram{"GUnits", &SetUp, &GFramework::Terminate};
