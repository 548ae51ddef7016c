// Benchmark of NFC through the platform encoding (CoreFoundation strings over the stand-in) against ICU's
// normaliser called directly, which shows the layer's overhead; on ASCII, decomposed Latin and Hangul jamo.
//   gplatform_bench_encodings --benchmark_repetitions=5
// The ratios of the framework's time to ICU's time are printed at the end.
#include <unicode/unorm2.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/GBuffer.h"
#include "platform/PMacPlatformEncoding.h"
#include "testing/BenchMain.h"

namespace {

// Repeat appends whole pieces only while they still fit, so each text stays at or under 2^19
// UTF-16 units and ends on a piece boundary.
constexpr size_t kUnits = 1 << 19;

std::u16string Repeat(const std::u16string& inPiece) {
  std::u16string text;
  while (text.size() + inPiece.size() <= kUnits)
    text += inPiece;
  return text;
}

// Built during static initialisation, before the registration callback takes their addresses.
const std::u16string kAscii = Repeat(u"Plain ASCII text is already in form C and passes through unchanged. ");
const std::u16string kLatin = Repeat(u"Cafe\u0301 cre\u0300me bru\u0302le\u0301e, A\u030A\u0301ngstro\u0308m. ");
const std::u16string kHangul = Repeat(u"\u1100\u1161\u11A8\u1102\u1165 \u1112\u1161\u11AB\u1100\u1173\u11AF ");

// NormalizeUnicode works in place, so each round first copies the source back, and that copy is
// timed too. Bytes are counted as two per UTF-16 unit, the same as in Icu.
void Framework(benchmark::State& state, const std::u16string* inText) {
  PMacPlatformEncoding encoding(0);
  const GBuffer source(inText->data(), static_cast<i32>(inText->size() * 2));
  GBuffer text;
  for (auto _ : state) {
    text = source;
    encoding.NormalizeUnicode(text);
    benchmark::DoNotOptimize(text.mData);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(inText->size() * 2));
}

void Icu(benchmark::State& state, const std::u16string* inText) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  if (U_FAILURE(status))
    throw std::runtime_error("no ICU normaliser");
  // Room for three output units per input unit. The status is reset each round, because an ICU
  // call does nothing when the status it is given already holds a failure.
  std::vector<UChar> target(inText->size() * 3);
  for (auto _ : state) {
    status = U_ZERO_ERROR;
    const int32_t length =
        unorm2_normalize(nfc, reinterpret_cast<const UChar*>(inText->data()), static_cast<int32_t>(inText->size()),
                         target.data(), static_cast<int32_t>(target.size()), &status);
    benchmark::DoNotOptimize(length);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(inText->size() * 2));
}

// Each workload's two benchmarks share the "NFC<workload>" name and differ only in the
// "/framework" and "/ICU" ending.
void Register(const std::string& inWorkload, const std::u16string* inText) {
  benchmark::RegisterBenchmark(("NFC" + inWorkload + "/framework").c_str(), Framework, inText);
  benchmark::RegisterBenchmark(("NFC" + inWorkload + "/ICU").c_str(), Icu, inText);
}

}  // namespace

// The callback registers the three workloads and returns true; the last member is null.
const BenchProgram kBenchProgram{"framework",
                                 [] {
                                   Register("Ascii", &kAscii);
                                   Register("DecomposedLatin", &kLatin);
                                   Register("HangulJamo", &kHangul);
                                   return true;
                                 },
                                 nullptr};
