// Benchmarks of GString against the standard library in the same run: equality and hashing of equal texts
// held in different encodings (the ASCII text's hash also against std::hash of its bytes), and formatting with five
// arguments; the ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "core/GArray.h"
#include "core/GString.h"
#include "testing/BenchMain.h"
#include "testing/TestEncodings.h"
#include "testing/TestText.h"

namespace {

// The same characters as bytes and as UTF-16 units, so each framework case has a standard
// counterpart holding equal text.
const char kText[] = "The quick brown fox jumps over the lazy dog, 0123456789";
const char16_t kUnits[] = u"The quick brown fox jumps over the lazy dog, 0123456789";

void BM_GString_EqualAsciiAndUnicode(benchmark::State& state) {
  const GString ascii(kText);
  // Built from the UTF-16 units and equal in content to ascii, so the comparison below crosses
  // encodings.
  const GString unicode = testsupport::UnicodeText(kUnits);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ascii == unicode);
  }
}
BENCHMARK(BM_GString_EqualAsciiAndUnicode)->Name("EqualAsciiAndUnicode/framework");

void BM_U16String_Equal(benchmark::State& state) {
  const std::u16string left(kUnits);
  const std::u16string right(kUnits);
  for (auto _ : state) {
    // Marks left as possibly changed on each pass, so the comparison cannot be hoisted out of the
    // loop; the other standard-library cases do the same with their inputs.
    benchmark::DoNotOptimize(left);
    benchmark::DoNotOptimize(left == right);
  }
}
BENCHMARK(BM_U16String_Equal)->Name("EqualAsciiAndUnicode/u16string==");

void BM_GString_HashAscii(benchmark::State& state) {
  const GString ascii(kText);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ascii.Hash());
  }
}
BENCHMARK(BM_GString_HashAscii)->Name("HashAsciiText/framework");

void BM_GString_HashUnicode(benchmark::State& state) {
  const GString unicode = testsupport::UnicodeText(kUnits);
  for (auto _ : state) {
    benchmark::DoNotOptimize(unicode.Hash());
  }
}
BENCHMARK(BM_GString_HashUnicode)->Name("HashUnicodeText/framework");

void BM_StdHash_U16String(benchmark::State& state) {
  const std::u16string units(kUnits);
  const std::hash<std::u16string> hash;
  for (auto _ : state) {
    benchmark::DoNotOptimize(units);
    benchmark::DoNotOptimize(hash(units));
  }
}
// One function registered under both names: std::hash sees the same units for either text, so one
// measurement serves both workloads.
BENCHMARK(BM_StdHash_U16String)->Name("HashAsciiText/std::hash");
BENCHMARK(BM_StdHash_U16String)->Name("HashUnicodeText/std::hash");

void BM_StdHash_String(benchmark::State& state) {
  const std::string bytes(kText);
  const std::hash<std::string> hash;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bytes);
    benchmark::DoNotOptimize(hash(bytes));
  }
}
// The hash of the plain bytes, a peer of the ASCII text only.
BENCHMARK(BM_StdHash_String)->Name("HashAsciiText/std::hash<string>");

void BM_GString_Format5(benchmark::State& state) {
  // Five numbered placeholders, matched by the five entries of list.
  const GString format("Copying %1 of %2 files from %3 to %4 (%5)");
  GString args[] = {GString("12"), GString("40"), GString("/Users/me/Documents"), GString("/Volumes/Backup"),
                    GString("fast")};
  GArray<GString*> list;
  for (GString& arg : args) {
    // Inserting at mCount appends, so the pointers keep the order of args, which lives until the
    // end of the function and so outlasts the timed loop.
    list.Insert(list.mCount, &arg);
  }
  for (auto _ : state) {
    // Each pass starts from a fresh copy of the pattern, so the copy is part of the measured time.
    GString text(format);
    benchmark::DoNotOptimize(text.Format(list).GetBuffer().mData);
  }
}
BENCHMARK(BM_GString_Format5)->Name("Format5/framework");

void BM_Snprintf5(benchmark::State& state) {
  const char* args[] = {"12", "40", "/Users/me/Documents", "/Volumes/Backup", "fast"};
  // The longest result, 73 characters for these arguments, fits within 256 bytes.
  char text[256];
  for (auto _ : state) {
    // Hides the arguments from the optimizer so the call cannot be folded into a constant result.
    benchmark::DoNotOptimize(args);
    std::snprintf(text, sizeof text, "Copying %s of %s files from %s to %s (%s)", args[0], args[1], args[2], args[3],
                  args[4]);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_Snprintf5)->Name("Format5/snprintf");

}  // namespace

namespace {

// Created by the set-up hook below and released by the tear-down hook.
std::unique_ptr<testsupport::TestEncodings> sEncodings;

}  // namespace

const BenchProgram kBenchProgram{"framework",
                                 [] {
                                   sEncodings = std::make_unique<testsupport::TestEncodings>();
                                   return true;
                                 },
                                 [] { sEncodings.reset(); }};
