// Fuzz target: what a user types into the toolkit's unit spin box (an offscreen widget) in one of the units (the
// input's first byte chooses it): the text judged by the box's validator and read as a length, the value shown
// again, and the text forced into the box. Checked: every reading is a finite length within the box's range; the box's
// own text passes its validator and reads back as its value within the precision it is shown with; a forced text leaves
// a finite value.
#include <stdlib.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <QApplication>
#include <QString>

#include "FuzzSupport.h"
#include "core/GBuffer.h"
#include "core/GUnits.h"
#include "qtui/GQUIUnitSpinBox.h"

namespace {

GQUIUnitSpinBox& Box() {
  static int sCount = 1;
  static char sName[] = "fuzz_UnitSpinBox";
  static char* sArguments[] = {sName, nullptr};
  static QApplication* sApplication = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return new QApplication(sCount, sArguments);
  }();
  (void)sApplication;
  static GQUIUnitSpinBox* sBox = new GQUIUnitSpinBox();
  return *sBox;
}

bool InRange(const GQUIUnitSpinBox& inBox, double inPoints) {
  return std::isfinite(inPoints) && inPoints >= inBox.minimum() && inPoints <= inBox.maximum();
}

void CheckText(GQUIUnitSpinBox& ioBox, const QString& inText) {
  QString text = inText;
  int position = text.size();
  ioBox.validate(text, position);
  const double typed = ioBox.valueFromText(inText);
  fuzz::Require(InRange(ioBox, typed), "a typed text read as no length in range");
  ioBox.forceValue(typed);
  const double value = ioBox.value();
  const QString shown = ioBox.textFromValue(value);
  QString own = shown;
  int ownPosition = own.size();
  fuzz::Require(ioBox.validate(own, ownPosition) != QValidator::Invalid, "the box's own text fails its validator");
  const double back = ioBox.valueFromText(shown);
  // Shown with the unit's digits, read back and rounded to the box's decimals in points: half a unit of the last
  // place of each, and the rounding of a double of that size.
  const double factor = GUnits::GetCurrentUnitFactor();
  const double place = std::pow(10.0, -ioBox.decimals());
  const double slack = 0.5 * place * (factor + 1.0) + std::fabs(value) * 1e-15;
  if (!(std::fabs(back - value) <= slack)) {
    std::fprintf(stderr, "value %.17g shown as \"%s\" reads back as %.17g\n", value, qPrintable(shown), back);
    fuzz::Require(false, "the box's own text does not read back as its value");
  }
  ioBox.forceText(inText);
  fuzz::Require(InRange(ioBox, ioBox.value()), "a forced text that leaves no length in range");
}

}  // namespace

// Qt's font database reads fontconfig's configuration when the box is first laid out, and fontconfig keeps it
// until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  fuzz::StartFramework();
  GQUIUnitSpinBox& box = Box();
  fuzz::InputReader input(inData, inSize);
  GUnits::SetCurrentUnit(static_cast<GUnit>(input.Byte() % GUnits::kUnitCount));
  const GBuffer bytes = input.Rest();
  CheckText(box, QString::fromUtf8(reinterpret_cast<const char*>(bytes.mData), bytes.mLength));
  return 0;
}
