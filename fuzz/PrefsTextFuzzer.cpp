// Fuzz target: dictionary text and preferences text, read from memory, written again and read back: what was read
// comes back (values with their line ends as one CR), and what is written reads whole.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "core/GBin2TextStream.h"
#include "core/GConsumeError.h"
#include "core/GDictBufferReader.h"
#include "core/GDictText.h"
#include "core/GException.h"
#include "core/GHashMap.h"
#include "core/GMemoryInStream.h"
#include "core/GOutStream.h"
#include "core/GPrefMemoryModule.h"
#include "core/GString.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"

namespace {

// Collects every byte written to it.
class BufferOutStream : public GOutStream {
public:
  void Write(const GBuffer& inData) override { mBytes.Append(inData.mData, inData.mLength); }
  GBuffer mBytes;
};

// The text decoded the way a preferences file is: a byte-order mark decides, else UTF-8 here.
GString AsText(const GBuffer& inBytes) {
  GMemoryInStream stream(&inBytes);
  GBin2TextStream text(&stream, nullptr);
  GString all;
  GString line;
  while (text.ReadLine(line)) {
    all += line;
    all += GString("\r");
  }
  return all;
}

// Reads a dictionary block from inBytes in inEncoding.
bool ReadDictionary(const GBuffer& inBytes, GEncoding* inEncoding, fuzz::Dictionary& outDictionary) {
  GMemoryInStream stream(&inBytes);
  GBin2TextStream text(&stream, inEncoding);
  return GDictText::Read(outDictionary, text);
}

// A block read (whole or not) is written and read back: the pairs read come back, and the text written reads whole.
void DictionaryRoundTrip(const GBuffer& inBytes) {
  fuzz::Dictionary read;
  ReadDictionary(inBytes, GUTF8Encoding::GetInstance(), read);
  GString written;
  GDictText::WriteToString(read, written);
  fuzz::Dictionary back;
  const GBuffer units = written.GetBytes(GUnicodeEncoding::GetInstance());
  fuzz::Require(ReadDictionary(units, GUnicodeEncoding::GetInstance(), back), "a written dictionary reads whole");
  fuzz::RequireSame(fuzz::CompareDictionaries(read, back), "a dictionary written back");
}

// The preferences text read, written in UTF-16 and read back: the sections read come back, and the text written
// reads whole; a memory module made from the text holds what the reader read.
void PrefsRoundTrip(const GBuffer& inBytes) {
  const GString text = AsText(inBytes);
  fuzz::Sections read;
  {
    const GBuffer own = text.GetBuffer();
    GMemoryInStream stream(&own);
    GDictBufferReader<GBuffer, GString> reader(read);
    reader.Parse(stream, text.GetEncoding());
  }
  GPrefMemoryModule module(text);
  BufferOutStream out;
  module.WriteText(out, GUnicodeEncoding::GetInstance());
  fuzz::Sections back;
  GMemoryInStream stream(&out.mBytes);
  GDictBufferReader<GBuffer, GString> reader(back);
  reader.Parse(stream, nullptr);
  fuzz::Require(reader.IsWhole(), "written preferences read whole");
  fuzz::RequireSame(fuzz::CompareSections(read, back), "preferences written back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  fuzz::StartFramework();
  fuzz::InputReader input(inData, inSize);
  const bool asPrefs = (input.Byte() & 1) != 0;
  const GBuffer bytes = input.Rest();
  GConsumeError("a numbered error is this input's sound rejection", [&] {
    if (asPrefs)
      PrefsRoundTrip(bytes);
    else
      DictionaryRoundTrip(bytes);
  });
  return 0;
}
