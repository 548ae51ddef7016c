// Benchmarks of the UTF-8 and single-byte encodings against ICU's converters and glibc's iconv, on 1 MB of
// text: UTF-8 to UTF-16 and back for ASCII (also against QString), mostly-ASCII and CJK text; WinAnsi and MacRoman
// to UTF-16 and back for Latin text with an accent in every word and for mostly-ASCII text.
// Run with repetitions on a busy machine:
//   gcore_bench_encodings --benchmark_repetitions=5
// The ratios of the framework's time to each peer's time are printed at the end.
#include <iconv.h>
#include <unicode/ucnv.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <QByteArray>
#include <QString>

#include "core/GBuffer.h"
#include "core/GMacRomanEncoding.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"
#include "core/GWinAnsiEncoding.h"
#include "testing/BenchMain.h"
#include "testing/TestEncodings.h"
#include "testing/TestText.h"

namespace {

// One MiB, 1,048,576 bytes; each text is kept to whole pieces at or below this size.
constexpr size_t kTextBytes = 1 << 20;

// Repeats inPiece up to about kTextBytes bytes of UTF-8.
std::string Repeat(const std::string& inPiece) {
  std::string text;
  // Only whole pieces are added, so a multi-byte sequence is never split: a 100-byte piece gives
  // 10,485 copies, 1,048,500 bytes. The piece must not be empty, or the loop never ends.
  while (text.size() + inPiece.size() <= kTextBytes)
    text += inPiece;
  return text;
}

const std::string& MostlyAsciiText() {
  // A function-local static is built on the first call and lives for the whole process, so the
  // pointer handed to Register stays valid while the benchmarks run.
  static const std::string text = Repeat(
      "The caf\xC3\xA9 on the corner sells cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
      "e for 4 \xE2\x82\xAC; "
      "plain words, numbers 0123456789 and punctuation fill the rest of the line.\r");
  return text;
}

const std::string& AsciiText() {
  static const std::string text =
      Repeat("Plain words, numbers 0123456789 and punctuation (commas, colons: and dots) fill the line.\r");
  return text;
}

// Latin text with a few accented letters in each line, as the single-byte tables see it in UTF-8.
const std::string& MostlyAsciiLatinText() {
  static const std::string text = Repeat(
      "The caf\xC3\xA9 on the corner sells cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
      "e for four euros; plain words, numbers 0123456789 and punctuation fill the rest of the line.\r");
  return text;
}

const std::string& CJKText() {
  static const std::string text = Repeat(
      "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87\xE7\xAB\xA0\xE3\x81\xA7\xE3\x81\x99"
      "\xE3\x80\x82\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xE4\xB8\xAD\xE6\x96\x87 2021\r");
  return text;
}

// Latin text in the bytes WinAnsi (code page 1252) and MacRoman share with the peers' tables.
std::string LatinBytes(bool inMacRoman) {
  std::string piece =
      "Prix: 12,50 ; d\xE9j\xE0 vu, na\xEFve fa\xE7"
      "ade, \xC5ngstr\xF6m. ";
  // The byte string is chosen by inMacRoman and repeated the same way as the UTF-8 texts, giving
  // each single-byte encoding its own input of about 1 MB.
  if (inMacRoman)
    piece =
        "Prix: 12,50 ; d\x8Ej\x88 vu, na\x95ve fa\x8D"
        "ade, \x81ngstr\x9Am. ";
  return Repeat(piece);
}

using testsupport::BytesBuffer;

// inUTF8 in the single-byte encoding inEncoding (every character has a code there).
std::string InEncoding(const std::string& inUTF8, GEncoding* inEncoding) {
  GBuffer bytes;
  // The receiver is the encoding converted into and the second argument the one converted from:
  // UTF-8 goes in and inEncoding's bytes come out.
  inEncoding->Convert(BytesBuffer(inUTF8), GUTF8Encoding::GetInstance(), bytes);
  // mLength is a byte count, so the string holds exactly the encoded bytes.
  return std::string(reinterpret_cast<const char*>(bytes.mData), static_cast<size_t>(bytes.mLength));
}

// The framework's encodings, made as the framework start makes them, for the whole run.
std::unique_ptr<testsupport::TestEncodings> sEncodings;

// Maps the names used by Register to the framework's encodings; any name other than UTF-8 or
// CP1252 gives MacRoman.
GEncoding* ByName(const char* inName) {
  if (std::strcmp(inName, "UTF-8") == 0)
    return GUTF8Encoding::GetInstance();
  if (std::strcmp(inName, "CP1252") == 0)
    return GWinAnsiEncoding::GetInstance();
  return GMacRomanEncoding::GetInstance();
}

// The ICU converter name of a peer encoding.
const char* IcuName(const char* inName) {
  if (std::strcmp(inName, "UTF-8") == 0)
    return "UTF-8";
  if (std::strcmp(inName, "CP1252") == 0)
    return "windows-1252";
  // Names other than UTF-8 and CP1252 fall through to this converter name, as they do in ByName.
  return "macos-0_2-10.2";
}

std::u16string Utf16Of(const std::string& inBytes, const char* inEncoding) {
  GBuffer units;
  // Here the receiver is the source encoding, and the result is written as UTF-16 into units.
  ByName(inEncoding)->ConvertToUnicode(BytesBuffer(inBytes), GUnicodeEncoding::GetInstance(), units);
  // units.mLength counts bytes, so halving it gives the number of UTF-16 code units.
  return std::u16string(reinterpret_cast<const char16_t*>(units.mData), static_cast<size_t>(units.mLength / 2));
}

// Decodes the whole text once per iteration; the source buffer is made once outside the loop, and
// target is passed back in on every iteration.
void FrameworkDecode(benchmark::State& state, const std::string* inText, const char* inEncoding) {
  GEncoding* encoding = ByName(inEncoding);
  const GBuffer source = BytesBuffer(*inText);
  GBuffer target;
  for (auto _ : state) {
    encoding->ConvertToUnicode(source, GUnicodeEncoding::GetInstance(), target);
    benchmark::DoNotOptimize(target.mData);
  }
  // Throughput is counted in bytes of the encoded text for decoding and encoding alike, so rates
  // can be compared across directions and peers.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(inText->size()));
}

void FrameworkEncode(benchmark::State& state, const std::string* inText, const char* inEncoding) {
  GEncoding* encoding = ByName(inEncoding);
  // The UTF-16 input comes from the framework's own decoder, and the ICU and iconv encode
  // benchmarks start from the same units.
  const std::u16string units = Utf16Of(*inText, inEncoding);
  // The length is given in bytes, two per UTF-16 unit.
  const GBuffer source(units.data(), static_cast<i32>(units.size() * 2));
  GBuffer target;
  for (auto _ : state) {
    encoding->Convert(source, GUnicodeEncoding::GetInstance(), target);
    benchmark::DoNotOptimize(target.mData);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(inText->size()));
}

UConverter* OpenIcu(const char* inEncoding) {
  UErrorCode status = U_ZERO_ERROR;
  // The converter is opened once per call of the benchmark function, outside the timed loop; an
  // unknown name is reported through status and ends the call with an exception.
  UConverter* converter = ucnv_open(IcuName(inEncoding), &status);
  if (U_FAILURE(status))
    throw std::runtime_error("no ICU converter");
  return converter;
}

void IcuDecode(benchmark::State& state, const std::string* inText, const char* inEncoding) {
  UConverter* converter = OpenIcu(inEncoding);
  // Each input byte yields at most one UTF-16 unit here (UTF-8 gives one unit per one- to
  // three-byte sequence and two per four bytes, and the single-byte encodings give one per byte),
  // so this size always fits with 16 units to spare.
  std::vector<UChar> target(inText->size() + 16);
  for (auto _ : state) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter, target.data(), static_cast<int32_t>(target.size()), inText->data(),
                                         static_cast<int32_t>(inText->size()), &status);
    benchmark::DoNotOptimize(length);
  }
  ucnv_close(converter);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(inText->size()));
}

void IcuEncode(benchmark::State& state, const std::string* inText, const char* inEncoding) {
  UConverter* converter = OpenIcu(inEncoding);
  const std::u16string units = Utf16Of(*inText, inEncoding);
  // A UTF-16 unit becomes at most three bytes (a surrogate pair of two units becomes four), so
  // three bytes per unit plus 16 always fits; the single-byte encodings need only one.
  std::vector<char> target(units.size() * 3 + 16);
  for (auto _ : state) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        ucnv_fromUChars(converter, target.data(), static_cast<int32_t>(target.size()),
                        reinterpret_cast<const UChar*>(units.data()), static_cast<int32_t>(units.size()), &status);
    benchmark::DoNotOptimize(length);
  }
  ucnv_close(converter);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(inText->size()));
}

// The encoding argument is ignored; Register adds the QString pair only for UTF-8.
void QStringDecode(benchmark::State& state, const std::string* inText, const char*) {
  for (auto _ : state) {
    // A new QString is built from the bytes each iteration, so its allocation is part of the
    // timing.
    const QString text = QString::fromUtf8(inText->data(), static_cast<int>(inText->size()));
    benchmark::DoNotOptimize(text.constData());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(inText->size()));
}

void QStringEncode(benchmark::State& state, const std::string* inText, const char*) {
  // The QString is made once outside the loop, so only toUtf8 and its QByteArray are timed.
  const QString text = QString::fromUtf8(inText->data(), static_cast<int>(inText->size()));
  for (auto _ : state) {
    const QByteArray bytes = text.toUtf8();
    benchmark::DoNotOptimize(bytes.constData());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(inText->size()));
}

// Runs iconv over the whole input once, from a fresh state.
size_t RunIconv(iconv_t inConverter, const char* inSource, size_t inSourceBytes, char* outTarget, size_t inRoom) {
  // Calling iconv with null pointers returns the converter to its initial state, so each run
  // starts the same way whatever the previous run left.
  iconv(inConverter, nullptr, nullptr, nullptr, nullptr);
  // POSIX iconv takes the source as char**, hence the cast.
  char* source = const_cast<char*>(inSource);
  char* target = outTarget;
  size_t sourceLeft = inSourceBytes;
  size_t targetLeft = inRoom;
  iconv(inConverter, &source, &sourceLeft, &target, &targetLeft);
  // The bytes written are the room given minus the room left.
  return inRoom - targetLeft;
}

iconv_t OpenIconv(const char* inTo, const char* inFrom) {
  iconv_t converter = iconv_open(inTo, inFrom);
  // iconv_open reports an unsupported pair by returning (iconv_t)-1.
  if (converter == reinterpret_cast<iconv_t>(-1))
    throw std::runtime_error("no iconv converter");
  return converter;
}

// glibc's "MACINTOSH" differs from Apple's table in two codes that the text does not use.
const char* IconvName(const char* inEncoding) {
  // UTF-8 and CP1252 pass through unchanged as iconv names.
  return std::strcmp(inEncoding, "MacRoman") == 0 ? "MACINTOSH" : inEncoding;
}

void IconvDecode(benchmark::State& state, const std::string* inText, const char* inEncoding) {
  iconv_t converter = OpenIconv("UTF-16LE", IconvName(inEncoding));
  // Each input byte gives at most one UTF-16 unit of two bytes, so twice the input plus 16 bytes
  // is enough.
  std::vector<char> target(inText->size() * 2 + 16);
  for (auto _ : state)
    benchmark::DoNotOptimize(RunIconv(converter, inText->data(), inText->size(), target.data(), target.size()));
  iconv_close(converter);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(inText->size()));
}

void IconvEncode(benchmark::State& state, const std::string* inText, const char* inEncoding) {
  iconv_t converter = OpenIconv(IconvName(inEncoding), "UTF-16LE");
  const std::u16string units = Utf16Of(*inText, inEncoding);
  std::vector<char> target(units.size() * 3 + 16);
  for (auto _ : state) {
    // units.size() * 2 is the source length in bytes.
    benchmark::DoNotOptimize(RunIconv(converter, reinterpret_cast<const char*>(units.data()), units.size() * 2,
                                      target.data(), target.size()));
  }
  iconv_close(converter);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(inText->size()));
}

void Register(const std::string& inWorkload, const std::string* inText, const char* inEncoding) {
  // Names end in /peer, so splitting at the last slash pairs, for example,
  // UTF8AsciiToUTF16/framework with UTF8AsciiToUTF16/ICU.
  const std::string decode = inWorkload + "ToUTF16/";
  const std::string encode = inWorkload + "FromUTF16/";
  // The extra arguments are bound to the function, so inText must point to text that outlives the
  // run.
  benchmark::RegisterBenchmark((decode + "framework").c_str(), FrameworkDecode, inText, inEncoding);
  benchmark::RegisterBenchmark((decode + "ICU").c_str(), IcuDecode, inText, inEncoding);
  benchmark::RegisterBenchmark((decode + "iconv").c_str(), IconvDecode, inText, inEncoding);
  benchmark::RegisterBenchmark((encode + "framework").c_str(), FrameworkEncode, inText, inEncoding);
  benchmark::RegisterBenchmark((encode + "ICU").c_str(), IcuEncode, inText, inEncoding);
  benchmark::RegisterBenchmark((encode + "iconv").c_str(), IconvEncode, inText, inEncoding);
  // QString is a peer only for UTF-8, so the single-byte workloads get six benchmarks and the
  // UTF-8 ones eight, 48 in all across the seven workloads.
  if (std::strcmp(inEncoding, "UTF-8") == 0) {
    benchmark::RegisterBenchmark((decode + "QString").c_str(), QStringDecode, inText, inEncoding);
    benchmark::RegisterBenchmark((encode + "QString").c_str(), QStringEncode, inText, inEncoding);
  }
}

}  // namespace

const BenchProgram kBenchProgram{"framework",
                                 [] {
                                   // The framework encodings are created before InEncoding below
                                   // converts with them, and the teardown lambda releases them.
                                   sEncodings = std::make_unique<testsupport::TestEncodings>();
                                   // Static locals keep these texts alive after the lambda
                                   // returns, since Register keeps only pointers to them.
                                   static const std::string winAnsi = LatinBytes(false);
                                   static const std::string macRoman = LatinBytes(true);
                                   // The mostly-ASCII single-byte inputs are the framework's own
                                   // encoding of one UTF-8 text, so every peer decodes identical
                                   // bytes.
                                   static const std::string winAnsiMostlyAscii =
                                       InEncoding(MostlyAsciiLatinText(), GWinAnsiEncoding::GetInstance());
                                   static const std::string macRomanMostlyAscii =
                                       InEncoding(MostlyAsciiLatinText(), GMacRomanEncoding::GetInstance());
                                   Register("UTF8Ascii", &AsciiText(), "UTF-8");
                                   Register("UTF8MostlyAscii", &MostlyAsciiText(), "UTF-8");
                                   Register("UTF8CJK", &CJKText(), "UTF-8");
                                   Register("WinAnsi", &winAnsi, "CP1252");
                                   Register("MacRoman", &macRoman, "MacRoman");
                                   Register("WinAnsiMostlyAscii", &winAnsiMostlyAscii, "CP1252");
                                   Register("MacRomanMostlyAscii", &macRomanMostlyAscii, "MacRoman");
                                   return true;
                                 },
                                 [] { sEncodings.reset(); }};
