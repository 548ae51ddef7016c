// Fuzz target: a localised string file, parsed as the first use of a language parses it.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "core/GConsumeError.h"
#include "core/GException.h"
#include "core/GPathName.h"
#include "core/GString.h"
#include "core/GStringFileReader.h"

namespace {

// Parses like the string tables' reader but keeps nothing, so that the tables do not grow over the run.
class DiscardingReader : public GStringFileReaderBase {
public:
  explicit DiscardingReader(const GPathName& inFile) : GStringFileReaderBase(inFile) {}
  void OnString(u32 inID, const GString& inText) override { mSeen += inID + (inText.IsEmpty() ? 0 : 1); }

private:
  u32 mSeen = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  fuzz::StartFramework();
  const std::string path = fuzz::WriteScratchFile("CSP_fuzz.lng", inData, inSize);
  GConsumeError("a numbered error is this input's sound rejection", [&] {
    DiscardingReader reader(GPathName(path.c_str()));
    reader.Parse();
  });
  return 0;
}
