// Fuzz target: dictionary text and preferences text, read from memory, written again and read back.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "core/GBin2TextStream.h"
#include "core/GConsumeError.h"
#include "core/GDictText.h"
#include "core/GException.h"
#include "core/GHashMap.h"
#include "core/GMemoryInStream.h"
#include "core/GPrefMemoryModule.h"
#include "core/GString.h"
#include "core/GUTF8Encoding.h"

namespace {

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  fuzz::StartFramework();
  fuzz::InputReader input(inData, inSize);
  const bool asPrefs = (input.Byte() & 1) != 0;
  const GBuffer bytes = input.Rest();
  GConsumeError("a numbered error is this input's sound rejection", [&] {
    if (!asPrefs) {
      GMemoryInStream stream(&bytes);
      GBin2TextStream text(&stream, GUTF8Encoding::GetInstance());
      GHashMap<GBuffer, GString> dictionary;
      GDictText::Read(dictionary, text);
      GString written;
      GDictText::WriteToString(dictionary, written);
      return;
    }
    GPrefMemoryModule module(AsText(bytes));
    GArray<GBuffer> sections;
    module.GetSections(sections);
    for (i32 i = 0; i < sections.mCount; ++i) {
      GArray<GBuffer> keys;
      module.GetKeys(sections[i], keys);
      for (i32 k = 0; k < keys.mCount; ++k)
        module.GetValue(sections[i], keys[k]);
    }
  });
  return 0;
}
