// Fuzz target: the text reader's tokens, lines, quoted strings and put-backs over every encoding it is given; and
// the lines it reads written again by the text writer in the reader's encoding, as lines and as quoted strings,
// and read back: each comes back as it was read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "core/GBin2TextStream.h"
#include "core/GBufferedInStreamDecorator.h"
#include "core/GConsumeError.h"
#include "core/GException.h"
#include "core/GMemoryInStream.h"
#include "core/GOutStream.h"
#include "core/GPlatformEncoding.h"
#include "core/GString.h"
#include "core/GStringTables.h"
#include "core/GText2BinStream.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"

namespace {

GEncoding* PickEncoding(uint8_t inChoice) {
  static const char* const kNames[] = {"WinAnsiEncoding", "MacRomanEncoding", "UnicodeEncoding", "ShiftJISEncoding",
                                       "UTF8Encoding"};
  const uint8_t index = inChoice % 6;
  if (index == 5)
    return nullptr;  // detected from the data
  return GStringTables::GetEncodingByName(GBuffer(kNames[index]));
}

// Collects every byte written to it.
class BufferOutStream : public GOutStream {
public:
  void Write(const GBuffer& inData) override { mBytes.Append(inData.mData, inData.mLength); }
  GBuffer mBytes;
};

// The lines of inBytes; false when one of them does not decode in the reader's encoding (it reads as empty text).
bool ReadLines(const GBuffer& inBytes, GEncoding* inEncoding, std::vector<GString>& outLines, GEncoding*& outEncoding) {
  GMemoryInStream memory(&inBytes);
  GBufferedInStreamDecorator buffered(&memory, 512);
  GBin2TextStream text(&buffered, inEncoding);
  outEncoding = text.GetEncoding();
  GString line;
  while (text.ReadLine(line)) {
    if (!GString::CanDecode(text.GetTextBytes(), text.GetEncoding()))
      return false;
    outLines.push_back(line);
  }
  return true;
}

// The lines read are written in the reader's encoding, each as a line and as a quoted string, and read back. Not in
// Shift-JIS, which the framework's writers never write (the string dump writes such texts as UTF-16): a character
// whose second byte is a backslash or a double quote would not read back from a quoted string.
void CheckRoundTrip(const GBuffer& inBytes, GEncoding* inEncoding) {
  std::vector<GString> lines;
  GEncoding* encoding = nullptr;
  if (!ReadLines(inBytes, inEncoding, lines, encoding) || encoding == GPlatformEncoding::GetShiftJISEncoding())
    return;
  BufferOutStream out;
  BufferOutStream quoted;
  {
    GText2BinStream writer(out, encoding);
    GText2BinStream quoter(quoted, encoding);
    for (const GString& line : lines) {
      writer.WriteText(line);
      writer.WriteNewline();
      quoter.WriteQuoted(line);
      quoter.WriteNewline();
    }
  }
  std::vector<GString> back;
  GEncoding* again = nullptr;
  fuzz::Require(ReadLines(out.mBytes, encoding, back, again), "written lines decode");
  fuzz::Require(back.size() == lines.size(), "written lines come back, as many as were read");
  for (size_t i = 0; i < lines.size(); ++i)
    fuzz::Require(fuzz::Units(back[i]) == fuzz::Units(lines[i]), "a written line comes back as it was read");

  GMemoryInStream memory(&quoted.mBytes);
  GBufferedInStreamDecorator buffered(&memory, 512);
  GBin2TextStream text(&buffered, encoding);
  for (const GString& line : lines) {
    GString read;
    text.SkipWhitespace(true);
    fuzz::Require(text.ReadQuotedString(read), "a written quoted string reads");
    fuzz::Require(fuzz::Units(read) == fuzz::Units(line), "a written quoted string comes back as it was read");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  fuzz::StartFramework();
  fuzz::InputReader input(inData, inSize);
  GEncoding* encoding = PickEncoding(input.Byte());
  const uint32_t script = input.Word();
  const uint8_t blockChoice = input.Byte();
  const GBuffer bytes = input.Rest();
  GConsumeError("a numbered error is this input's sound rejection", [&] {
    GMemoryInStream memory(&bytes);
    // Blocks just large enough for the reader's put-backs of 256 characters, so that they cross block borders.
    GBufferedInStreamDecorator buffered(&memory, 512u + blockChoice * 16u);
    GBin2TextStream text(&buffered, encoding);
    GString word;
    const GBuffer delimiters = GString(",;=").GetBytes(text.GetEncoding());
    // Each step reads something; the script picks which, and a step that reads nothing at the end stops it.
    const uint32_t steps = 4 * static_cast<uint32_t>(bytes.mLength) + 16;
    for (uint32_t step = 0, misses = 0; step < steps && misses < 8; ++step) {
      bool read = false;
      switch ((script >> ((step % 10) * 3)) & 7) {
        case 0:
        case 1:
          read = text.ReadToken(word);
          break;
        case 2:
          read = text.ReadLine(word);
          break;
        case 3:
          text.SkipWhitespace((step & 1) != 0);
          read = text.ReadQuotedString(word);
          break;
        case 4:
          read = text.ReadUntil(delimiters, word);
          break;
        case 5:
          text.Unread(static_cast<i32>(step % 7));
          read = text.ReadToken(word);
          break;
        case 6:
          text.Mark();
          read = text.ReadToken(word);
          text.ResetToMark();
          read = text.ReadLine(word) || read;
          break;
        default:
          text.SetEncoding(PickEncoding(static_cast<uint8_t>(step)));
          read = text.ReadToken(word);
          break;
      }
      misses = read ? 0 : misses + 1;
    }
  });
  GConsumeError("a numbered error is this input's sound rejection", [&] { CheckRoundTrip(bytes, encoding); });
  return 0;
}
