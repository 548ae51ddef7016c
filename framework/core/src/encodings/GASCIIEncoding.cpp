// GASCIIEncoding: the 7-bit table encoding and its process-wide object.
#include "core/GASCIIEncoding.h"

#include "ASCIITable.h"
#include "GEncodingInstance.h"
#include "core/GBuffer.h"
#include "core/GCharCode.h"
#include "core/GUnicodeEncoding.h"

namespace {

// The process-wide ASCII encoding, reference-counted through GEncodingInstance.
GEncodingInstance sInstance;
const GBuffer kName = GBorrowedText("ASCIIEncoding");

}  // namespace

GASCIIEncoding::GASCIIEncoding() = default;

GASCIIEncoding::~GASCIIEncoding() = default;

GEncoding* GASCIIEncoding::GetInstance() { return sInstance.Get(); }

void GASCIIEncoding::SetInstance(GEncoding* inEncoding) { sInstance.Set(inEncoding); }

u32 GASCIIEncoding::Convert(const GBuffer& inSource, GEncoding* inSourceEncoding, GBuffer& outTarget) {
  // The source encoding knows the route to ASCII, so the work goes to its ConvertToASCII, with
  // this object as the target.
  return inSourceEncoding->ConvertToASCII(inSource, this, outTarget);
}

u32 GASCIIEncoding::ConvertToUnicode(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget) {
  // A buffer with no data counts as empty. The output takes two bytes per input byte, so 5 bytes
  // give 10.
  const i32 count = inSource.mData == nullptr ? 0 : inSource.mLength;
  outTarget.SetLength(2 * count);
  if (count == 0)
    return kExact;
  u16* units = reinterpret_cast<u16*>(outTarget.GetWritableData());
  // Bytes that stand for themselves go sixteen at a time; the others have no character.
  u32 result = kExact;
  UnitBlocks::WidenAll(inSource.mData, count, units, ASCIITable::kPlain, [&](i32 inIndex) {
    units[inIndex] = static_cast<u16>(GetReplacementChar());
    result = kLossy;
  });
  // The result is kLossy when any byte was replaced, otherwise kExact.
  return result;
}

bool GASCIIEncoding::GetGlyphName(const GCharCode& inCode, GBuffer& outName) {
  // Only one-byte codes have names. The byte becomes its unit, which is 0 outside 7 to 127, and
  // the Unicode encoding names that unit.
  if (inCode.GetLength() != 1) {
    outName.SetLength(0);
    return false;
  }
  const GCharCode unit(ASCIITable::ToUnit(inCode.GetBytes()[0]));
  return GUnicodeEncoding::GetInstance()->GetGlyphName(unit, outName);
}

void GASCIIEncoding::GetCharCode(const GBuffer& inName, GCharCode& outCode) {
  GBuffer utf16;
  GBuffer byte;
  // A name gives a code only when it stands for one UTF-16 unit that the Unicode encoding turns
  // into ASCII exactly. Otherwise the code is cleared.
  if (!GetGlyphUnit(inName, utf16) || GUnicodeEncoding::GetInstance()->ConvertToASCII(utf16, this, byte) != kExact) {
    outCode.Clear();
    return;
  }
  outCode.SetByte(byte.mData[0]);
}

const GBuffer& GASCIIEncoding::GetName() { return kName; }
