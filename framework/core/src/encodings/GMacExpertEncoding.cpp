// GMacExpertEncoding: the expert glyphs at their codes, with the glyph list's Unicode values.
#include "core/GMacExpertEncoding.h"

#include "GEncodingInstance.h"
#include "GSingleByteTables.h"
#include "core/GUnicodeEncoding.h"

namespace {
// The process-wide MacExpert encoding, reference-counted through GEncodingInstance.
GEncodingInstance sInstance;
}  // namespace

GMacExpertEncoding::GMacExpertEncoding() : GSimpleEncoding(GBorrowedText("MacExpertEncoding")) {
  GEncoding* unicode = GUnicodeEncoding::GetInstance();
  // Each expert glyph gets its MacExpert code and the Unicode value that the glyph list gives its
  // name. The Unicode instance is used without a null check, so it must be installed before this
  // runs. A name the list lacks yields an empty code, and that code gets only a glyph name.
  for (const GSingleByteTables::ExpertRow& row : GSingleByteTables::kMacExpert) {
    const GBuffer glyph = GBorrowedText(row.glyph);
    GCharCode code;
    unicode->GetCharCode(glyph, code);
    AddMapping(row.code, glyph, code, false);
  }
}

GMacExpertEncoding::~GMacExpertEncoding() = default;

void GMacExpertEncoding::SetInstance(GEncoding* inEncoding) { sInstance.Set(inEncoding); }
