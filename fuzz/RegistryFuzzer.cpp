// Fuzz target: the Printer Processor's registry file as that program (or anybody) may have written it: its
// entries listed, looked up and rewritten, and entry texts read as dictionaries.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/GArray.h"
#include "core/GConsumeError.h"
#include "core/GException.h"
#include "core/GFileSystem.h"
#include "core/GHashMap.h"
#include "core/GPathName.h"
#include "core/GSpecialFolderID.h"
#include "core/GString.h"
#include "core/GUTF8Encoding.h"
#include "pplink/GPPRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  fuzz::StartFramework();
  static const std::string sPrefs = [] {
    const std::string folder = fuzz::ScratchFolder() + "/Vorlund Prefs Folder";
    mkdir(folder.c_str(), 0700);
    mkdir((folder + "/" + GPPRegistry::kFolderName).c_str(), 0700);
    GFileSystem::SetSpecialFolder(kUserVorlundPrefsFolder, GPathName(folder.c_str()));
    return folder;
  }();
  fuzz::InputReader input(inData, inSize);
  const uint8_t flags = input.Byte();
  const GBuffer file = input.Rest();
  fuzz::WriteScratchFile(std::string("Vorlund Prefs Folder/") + GPPRegistry::kFolderName + "/" + GPPRegistry::kFileName,
                         file.mData, static_cast<size_t>(file.mLength));
  GConsumeError("a numbered error is this input's sound rejection", [&] {
    GHashMap<GBuffer, GString> dictionary;
    GPPRegistry::ParseEntryText(dictionary, GString(file, GUTF8Encoding::GetInstance(), true));

    GPPRegistry registry;
    GArray<GString> names;
    registry.GetEntryNames(names);
    for (i32 i = 0; i < names.mCount; ++i) {
      GPPRegistryEntry entry;
      registry.FindEntry(names[i], entry);
      if ((flags & 1) != 0 && i == 0)
        registry.UpdateEntry(names[i], entry);
    }
  });
  return 0;
}
