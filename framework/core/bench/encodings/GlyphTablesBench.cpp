// Benchmark of building the glyph tables (done at every framework start), against building the same maps
// with the standard library's unordered containers over the same rows.
#include <benchmark/benchmark.h>

#include <string_view>
#include <unordered_map>
#include <vector>

#include "GGlyphTables.h"
#include "core/GUnicodeEncoding.h"
#include "testing/BenchMain.h"

namespace {

void BM_InitGlyphTables(benchmark::State& ioState) {
  for (auto _ : ioState) {
    GUnicodeEncoding::InitGlyphTables();
    GUnicodeEncoding::FreeGlyphTables();
  }
}
BENCHMARK(BM_InitGlyphTables)->Name("InitGlyphTables/framework")->Unit(benchmark::kMicrosecond)->Repetitions(7);

// The peer: a name map, one code map holding every unit's names in rank order, and the fallback map.
void BM_StdUnorderedMaps(benchmark::State& ioState) {
  for (auto _ : ioState) {
    std::unordered_map<std::string_view, u16> names;
    std::unordered_map<u16, std::vector<std::string_view>> codes;
    std::unordered_map<u16, u16> fallbacks;
    for (const GGlyphTables::GlyphRow& row : GGlyphTables::kGlyphList) {
      const std::string_view name(row.name, row.length);
      names[name] = row.unit;
      std::vector<std::string_view>& list = codes[row.unit];
      if (!list.empty() && name.size() < list.front().size())
        list.insert(list.begin(), name);
      else
        list.push_back(name);
    }
    for (const u16* pair = GGlyphTables::kFallbackPairs[0]; pair[0] != 0; pair += 2)
      fallbacks[pair[0]] = pair[1];
    benchmark::DoNotOptimize(names.size() + codes.size() + fallbacks.size());
  }
}
BENCHMARK(BM_StdUnorderedMaps)
    ->Name("InitGlyphTables/std_unordered_map")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7);

}  // namespace

const BenchProgram kBenchProgram{"framework", nullptr, nullptr};
