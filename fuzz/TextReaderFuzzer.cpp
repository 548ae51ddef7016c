// Fuzz target: the text reader's tokens, lines, quoted strings and put-backs over every encoding it is given.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "core/GBin2TextStream.h"
#include "core/GBufferedInStreamDecorator.h"
#include "core/GConsumeError.h"
#include "core/GException.h"
#include "core/GMemoryInStream.h"
#include "core/GString.h"
#include "core/GStringTables.h"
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
  return 0;
}
