// GStringUtilities: splitting, joining, whitespace, quoting and case-blind comparison of GString text.
#include "core/GStringUtilities.h"

#include "core/GArray.h"
#include "core/GBufferUtils.h"
#include "core/GString.h"
#include "core/GUnicodeEncoding.h"

namespace {

// Appends the units [inStart, inEnd) of inUTF16 as a Unicode part, unless empty and not kept.
void AppendPart(const GBuffer& inUTF16, i32 inStart, i32 inEnd, bool inKeepEmpty, GArray<GString>& outParts) {
  // An empty range comes from a separator at the very start, two separators side by side, or a
  // separator at the end. It is dropped unless inKeepEmpty is set, and then it becomes an empty
  // part.
  if (inEnd <= inStart && !inKeepEmpty) {
    return;
  }
  // Positions count UTF-16 units of two bytes each. For example, start 3 and end 5 give 4 bytes,
  // read from byte offset 6.
  const i32 length = inEnd > inStart ? 2 * (inEnd - inStart) : 0;
  // Inserting at mCount appends, so the parts keep the order they have in the text.
  outParts.Insert(outParts.mCount, GString(inUTF16.mData + 2 * inStart, length, GUnicodeEncoding::GetInstance(), true));
}

// The double quote as one UTF-16 unit in host byte order.
const GBuffer& QuoteUnit() {
  // The buffer is built once, on the first call, and every later call returns the same object.
  static const GBuffer kQuote = [] {
    GBuffer quote;
    quote.AppendUnit('"');
    return quote;
  }();
  return kQuote;
}

}  // namespace

// The set is exactly the byte values 8, 9, 10, 11, 13 and 32; no other value counts.
bool GStringUtilities::IsWhitespace(u8 inChar) {
  return inChar == 8 || inChar == 9 || inChar == 10 || inChar == 11 || inChar == 13 || inChar == 32;
}

void GStringUtilities::Split(const GString& inText, const GString& inSeparator, GArray<GString>& outParts,
                             bool inKeepEmpty) {
  // The output is cleared first, so parts from an earlier call never mix with this result.
  outParts.RemoveAll();
  // With inKeepEmpty set, empty text does not return here: it reaches the last AppendPart with
  // start and end both 0 and yields one empty part.
  if (inText.IsEmpty() && !inKeepEmpty) {
    return;
  }
  GEncoding* unicode = GUnicodeEncoding::GetInstance();
  GBuffer text;
  GBuffer separator;
  inText.GetBytes(text, unicode);
  inSeparator.GetBytes(separator, unicode);
  const i32 textUnits = text.mLength / 2;
  const i32 separatorUnits = separator.mLength / 2;
  i32 start = 0;
  // An empty separator matches nothing, so the whole text becomes one part. The guard also stops
  // the loop from finding an empty match at the same place forever.
  if (separatorUnits > 0) {
    i32 found;
    // For text "a,,b" and separator ",", the first match at 1 gives "a" and sets start to 2. The
    // match at 2 gives an empty part, and start becomes 3. The tail then gives "b".
    while ((found = text.Find(separator, start, true)) >= 0) {
      AppendPart(text, start, found, inKeepEmpty, outParts);
      start = found + separatorUnits;
    }
  }
  // The tail after the last separator is always offered, so "a," gives a trailing empty part when
  // empty parts are kept.
  AppendPart(text, start, textUnits, inKeepEmpty, outParts);
}

void GStringUtilities::Join(const GArray<GString>& inParts, const GString& inSeparator, GString& outText) {
  // The separator goes only between parts: no parts give empty text, and one part is copied
  // unchanged.
  outText.Clear();
  for (i32 i = 0; i < inParts.mCount; ++i) {
    if (i > 0) {
      outText += inSeparator;
    }
    outText += inParts[i];
  }
}

GBuffer GStringUtilities::GetBytes(const GString& inText, GEncoding* inEncoding) {
  GBuffer bytes;
  inText.GetBytes(bytes, inEncoding);
  return bytes;
}

void GStringUtilities::Escape(GString& ioText) {
  GEncoding* unicode = GUnicodeEncoding::GetInstance();
  GBuffer text;
  ioText.GetBytes(text, unicode);
  GBufferUtils::EscapeUTF16(text);
  ioText.Set(text, unicode, true);
}

void GStringUtilities::Quote(GString& ioText) {
  // Escaping comes first, so the two quote marks added below are not escaped themselves.
  Escape(ioText);
  // The quote is one UTF-16 unit, which matches the Unicode encoding the result is declared in at
  // the Set below.
  GBuffer quoted(QuoteUnit());
  quoted += ioText.GetBuffer();
  quoted += QuoteUnit();
  ioText.Set(quoted, GUnicodeEncoding::GetInstance(), true);
}

bool GStringUtilities::EqualsNoCase(const GString& inA, const GString& inB) {
  // Lower-casing works on copies, so both inputs stay unchanged.
  GString a(inA);
  GString b(inB);
  a.ToLower();
  b.ToLower();
  return a == b;
}
