// GText2BinStream: the byte-order mark of UTF-16, converted texts, quoted strings and the platform line end.
#include "core/GText2BinStream.h"

#include "core/GEncoding.h"
#include "core/GPlatform.h"
#include "core/GString.h"
#include "core/GStringUtilities.h"
#include "core/GUnicodeEncoding.h"

GText2BinStream::GText2BinStream(GOutStream& inTarget, GEncoding* inEncoding)
    : mEncoding(nullptr),
      mTarget(&inTarget),
      mOwnsTarget(false),
      mCRFlag(GPlatform::UsesCRLineEnd()),
      mLFFlag(GPlatform::UsesLFLineEnd()) {
  SetEncoding(inEncoding, true);
}

GText2BinStream::GText2BinStream(GOutStream* inOwnedTarget, GEncoding* inEncoding)
    : mEncoding(nullptr),
      mTarget(inOwnedTarget),
      mOwnsTarget(true),
      mCRFlag(GPlatform::UsesCRLineEnd()),
      mLFFlag(GPlatform::UsesLFLineEnd()) {
  SetEncoding(inEncoding, true);
}

GText2BinStream::~GText2BinStream() {
  if (mOwnsTarget)
    delete mTarget;
}

void GText2BinStream::Write(const GBuffer& inData) { mTarget->Write(inData); }

void GText2BinStream::Flush() { mTarget->Flush(); }

void GText2BinStream::SetEncoding(GEncoding* inEncoding, bool inWriteBOM) {
  mEncoding = inEncoding;
  GEncoding* unicode = GUnicodeEncoding::GetInstance();
  if (inWriteBOM && unicode != nullptr && inEncoding != nullptr && inEncoding->HasName(unicode->GetName())) {
    GBuffer mark;
    if (GPlatform::IsBigEndian())
      mark.AppendByte(0xFE).AppendByte(0xFF);
    else
      mark.AppendByte(0xFF).AppendByte(0xFE);
    Write(mark);
  }
  GString("\r").GetBytes(mCR, inEncoding);
  GString("\n").GetBytes(mLF, inEncoding);
}

void GText2BinStream::WriteText(const GString& inText) {
  GBuffer bytes;
  inText.GetBytes(bytes, mEncoding);
  if (!bytes.IsEmpty())
    Write(bytes);
}

void GText2BinStream::WriteQuoted(const GString& inText) {
  GString quoted(inText);
  GStringUtilities::Quote(quoted);
  WriteText(quoted);
}

void GText2BinStream::WriteNewline() {
  if (mCRFlag)
    Write(mCR);
  if (mLFFlag)
    Write(mLF);
}
