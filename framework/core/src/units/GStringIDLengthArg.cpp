// The length argument of string ids: a length in points shown in the current measurement unit.
#include "core/GStringID.h"
#include "core/GUnits.h"

namespace {

// Kind 6: the number with 4 decimals and the unit's abbreviation, in the unit current when resolved.
class GStringIDArgLength final : public GStringIDArg {
public:
  explicit GStringIDArgLength(double inPoints) : mPoints(inPoints) {}
  u32 GetKind() const override { return kLength; }
  GStringIDArg* Clone() const override { return new GStringIDArgLength(mPoints); }
  bool GetText(const GString&, GString& outText) const override {
    GUnits::FormatLength(outText, 4, mPoints);
    return true;
  }

private:
  double mPoints;
};

}  // namespace

void GStringID::AddLengthArg(double inPoints) { AddArg(new GStringIDArgLength(inPoints)); }
