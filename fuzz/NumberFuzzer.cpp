// Fuzz target: number texts parsed, and doubles written with the fixed-point and the printf forms.
#include <locale.h>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "core/GBuffer.h"
#include "core/GConsumeError.h"
#include "core/GException.h"

namespace {

double ParseInCLocale(const char* inText) {
  static const locale_t sLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtod_l(inText, nullptr, sLocale);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  fuzz::StartFramework();
  fuzz::InputReader input(inData, inSize);
  const double value = input.Double();
  const uint8_t precision = input.Byte();
  const uint8_t formatLength = input.Byte();
  const GBuffer format = input.Bytes(formatLength);
  const GBuffer text = input.Rest();
  GConsumeError("a numbered error is this input's sound rejection", [&] {
    text.ToDouble();
    text.ToInt64();
    text.ToLong();

    GBuffer fixed;
    fixed.SetDouble(value, precision);
    // The fixed-point text stands for the value within half a unit of its last place (plus the value's own
    // rounding error), whatever the precision, 16 included.
    const unsigned digits = precision < 16 ? precision : 16;
    if (std::isfinite(value) && std::fabs(value) < 1e15) {
      const double back = ParseInCLocale(fixed.GetCString());
      const double slack = 0.5000001 * std::pow(10.0, -static_cast<double>(digits)) + std::fabs(value) * 4e-16;
      if (!(std::fabs(back - value) <= slack))
        std::abort();
    }

    GBuffer printed;
    printed.FormatDouble(format, value);
  });
  return 0;
}
