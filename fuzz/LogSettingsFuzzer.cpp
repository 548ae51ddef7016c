// Fuzz target: the switch file. Any bytes read as a switch file never throw or crash; every category word stays
// within its two bits and Indent and Prefix never become empty; a file larger than the bound or one that others
// may write changes nothing.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/GLogSettings.h"
#include "core/GPathName.h"

namespace {

bool IsDefault(const GLogSettings& inSettings) {
  return !inSettings.GetLog() && !inSettings.GetLogAssert() && !inSettings.GetLogDetail() &&
         !inSettings.GetAssertOnLog() && !inSettings.GetAssertOnAssert() && !inSettings.GetAssertOnDetail() &&
         !inSettings.GetAlwaysUseNewFile() && inSettings.GetLogLocation() && inSettings.GetLogTime() &&
         inSettings.GetIndent() == GBuffer(" ") && inSettings.GetPrefix() == GBuffer(" *** ") &&
         inSettings.GetCategories().mCount == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  fuzz::StartFramework();
  fuzz::InputReader input(inData, inSize);
  const uint8_t flags = input.Byte();
  const GBuffer text = input.Rest();
  std::string bytes(reinterpret_cast<const char*>(text.mData), text.mLength > 0 ? text.mLength : 0);
  // Bit 0: past the bound by padding after the text; bit 1: writable by group and others.
  const bool tooLarge = (flags & 1) != 0;
  const bool open = (flags & 2) != 0;
  if (tooLarge)
    bytes.resize(GLogSettings::kSwitchFileLimit + 1 + bytes.size() % 64, '\r');
  const std::string path =
      fuzz::WriteScratchFile("switches.tpr", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  chmod(path.c_str(), open ? 0666 : 0600);

  GLogSettings settings;
  fuzz::Require(IsDefault(settings), "a fresh instance holds the defaults");
  settings.LoadFile(GPathName(path.c_str()));
  if (tooLarge || open)
    fuzz::Require(IsDefault(settings), "a refused switch file changes nothing");
  fuzz::Require(settings.GetIndent().mLength > 0 && settings.GetPrefix().mLength > 0, "Indent and Prefix stay set");
  const GHashMap<GBuffer, int>& categories = settings.GetCategories();
  for (i32 slot = 0; slot < categories.mCapacity; ++slot) {
    if (categories.IsUsed(slot))
      fuzz::Require((categories.ValueAt(slot) & ~3) == 0, "a category word holds only its two bits");
  }
  return 0;
}
