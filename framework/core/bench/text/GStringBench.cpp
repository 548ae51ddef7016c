// Benchmarks of GString against the standard library in the same run: equality and hashing of equal texts
// held in different encodings, and formatting with five arguments; the ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "../../tests/text/TextEncodings.h"
#include "core/GArray.h"
#include "core/GString.h"
#include "core/GUnicodeEncoding.h"

namespace {

const char kText[] = "The quick brown fox jumps over the lazy dog, 0123456789";
const char16_t kUnits[] = u"The quick brown fox jumps over the lazy dog, 0123456789";

void BM_GString_EqualAsciiAndUnicode(benchmark::State& state) {
  const GString ascii(kText);
  const GString unicode = UnicodeText(kUnits);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ascii == unicode);
  }
}
BENCHMARK(BM_GString_EqualAsciiAndUnicode);

void BM_U16String_Equal(benchmark::State& state) {
  const std::u16string left(kUnits);
  const std::u16string right(kUnits);
  for (auto _ : state) {
    benchmark::DoNotOptimize(left);
    benchmark::DoNotOptimize(left == right);
  }
}
BENCHMARK(BM_U16String_Equal);

void BM_GString_HashAscii(benchmark::State& state) {
  const GString ascii(kText);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ascii.Hash());
  }
}
BENCHMARK(BM_GString_HashAscii);

void BM_GString_HashUnicode(benchmark::State& state) {
  const GString unicode = UnicodeText(kUnits);
  for (auto _ : state) {
    benchmark::DoNotOptimize(unicode.Hash());
  }
}
BENCHMARK(BM_GString_HashUnicode);

void BM_StdHash_U16String(benchmark::State& state) {
  const std::u16string units(kUnits);
  const std::hash<std::u16string> hash;
  for (auto _ : state) {
    benchmark::DoNotOptimize(units);
    benchmark::DoNotOptimize(hash(units));
  }
}
BENCHMARK(BM_StdHash_U16String);

void BM_GString_Format5(benchmark::State& state) {
  const GString format("Copying %1 of %2 files from %3 to %4 (%5)");
  GString args[] = {GString("12"), GString("40"), GString("/Users/me/Documents"), GString("/Volumes/Backup"),
                    GString("fast")};
  GArray<GString*> list;
  for (GString& arg : args) {
    list.Insert(list.mCount, &arg);
  }
  for (auto _ : state) {
    GString text(format);
    benchmark::DoNotOptimize(text.Format(list).GetBuffer().mData);
  }
}
BENCHMARK(BM_GString_Format5);

void BM_Snprintf5(benchmark::State& state) {
  const char* args[] = {"12", "40", "/Users/me/Documents", "/Volumes/Backup", "fast"};
  char text[256];
  for (auto _ : state) {
    benchmark::DoNotOptimize(args);
    std::snprintf(text, sizeof text, "Copying %s of %s files from %s to %s (%s)", args[0], args[1], args[2],
                  args[3], args[4]);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_Snprintf5);

// The console output, plus the fastest time per iteration of each benchmark, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& inRuns) override {
    for (const Run& run : inRuns) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) {
        continue;
      }
      const std::string name = run.run_name.function_name;
      const double time = run.GetAdjustedRealTime();
      auto found = mTimes.find(name);
      if (found == mTimes.end() || time < found->second) {
        mTimes[name] = time;
      }
    }
    ConsoleReporter::ReportRuns(inRuns);
  }

  void PrintRatio(const char* inName, const char* inPeer) const {
    const auto own = mTimes.find(inName);
    const auto peer = mTimes.find(inPeer);
    if (own == mTimes.end() || peer == mTimes.end() || peer->second <= 0) {
      return;
    }
    std::printf("ratio %-34s / %-22s = %8.2f\n", inName, inPeer, own->second / peer->second);
  }

private:
  std::map<std::string, double> mTimes;
};

}  // namespace

int main(int argc, char** argv) {
  InstallTextEncodings();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("BM_GString_EqualAsciiAndUnicode", "BM_U16String_Equal");
  reporter.PrintRatio("BM_GString_HashAscii", "BM_StdHash_U16String");
  reporter.PrintRatio("BM_GString_HashUnicode", "BM_StdHash_U16String");
  reporter.PrintRatio("BM_GString_Format5", "BM_Snprintf5");
  RemoveTextEncodings();
  return 0;
}
