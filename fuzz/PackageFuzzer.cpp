// Fuzz target: a Sendricor's package as the Printer Processor (or anyone) may have written it, read as the plug-in
// reads it: the preset alone, and the preset with the project settings, each into a new extraction folder of a
// temporary folder of the run's own. Checked: a preset is a plain file (never a folder) inside an extraction
// folder that only its owner may enter, whose path below that folder is the name of one of the package's entries
// as it stands (element for element, none resolved away) and holds "PrinterFiles/"; both readings take the same
// entry; no link anywhere in the temporary folder.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <QString>

#include "FuzzSupport.h"
#include "core/GDecryptInStream.h"
#include "core/GFileSystem.h"
#include "core/GPathName.h"
#include "core/GPrefMemoryModule.h"
#include "core/GPrefs.h"
#include "core/GSpecialFolderID.h"
#include "core/GString.h"
#include "core/GUTF8Text.h"
#include "plugin/GRVXSmartPathName.h"
#include "plugin/GSendricorUtils.h"
#include "plugin/ZipArchive.h"

namespace {

// The protected form of the seeds' password, as the plug-in's setting holds a password.
std::string ProtectedSeedPassword() {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (const char* at = fuzz::kSeedPassword; *at != '\0'; ++at) {
    const auto byte = static_cast<unsigned char>(*at);
    const auto scrambled = static_cast<unsigned char>((byte ^ GDecryptInStream::kMask) + GDecryptInStream::kOffset);
    hex += kDigits[scrambled >> 4];
    hex += kDigits[scrambled & 0xF];
  }
  return hex;
}

// The preset's path below its extraction folder; checks where it lies and what it is.
std::string CheckPreset(const GPathName& inPreset, const std::string& inTemporary) {
  const std::string path = GUTF8Text::ToUtf8(inPreset.GetPOSIXPath());
  fuzz::Require(path.compare(0, inTemporary.size() + 1, inTemporary + "/") == 0,
                "a preset outside the temporary folder");
  const size_t slash = path.find('/', inTemporary.size() + 1);
  fuzz::Require(slash != std::string::npos, "a preset that is no item of an extraction folder");
  struct stat folder {};
  fuzz::Require(lstat(path.substr(0, slash).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode) &&
                    folder.st_uid == geteuid() && (folder.st_mode & 077) == 0,
                "an extraction folder that others may enter");
  struct stat preset {};
  fuzz::Require(lstat(path.c_str(), &preset) == 0 && S_ISREG(preset.st_mode), "a preset that is no plain file");
  const std::string relative = path.substr(slash + 1);
  fuzz::Require(relative.find(GSendricorUtils::kPrinterFilesFolder) != std::string::npos,
                "a preset whose path below its extraction folder does not hold the preset folder");
  return relative;
}

// The elements of a path or of an entry's name ('\' separating too, as the zip reader takes it), empty ones left
// out.
std::vector<std::string> Elements(const std::string& inPath) {
  std::vector<std::string> elements;
  std::string element;
  for (const char character : inPath + "/") {
    if (character != '/' && character != '\\') {
      element += character;
    } else if (!element.empty()) {
      elements.push_back(element);
      element.clear();
    }
  }
  return elements;
}

// Whether inRelative is, element for element, the name of one of the package's entries as the zip reader gives it.
bool IsEntryName(const std::string& inPackage, const std::string& inRelative) {
  Vorlund::ZipArchive archive(QString::fromStdString(inPackage));
  for (archive.StartIterate(); !archive.AtEnd(); archive.Next()) {
    if (Elements(archive.CurrentName().toStdString()) == Elements(inRelative))
      return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  fuzz::StartFramework();
  static const std::string sTemporary = [] {
    const std::string folder = fuzz::ScratchFolder() + "/temporary";
    fuzz::EmptyFolder(folder);
    GFileSystem::SetSpecialFolder(kTemporaryFolder, GPathName(folder.c_str()));
    GPrefs::RegisterModule(GPrefs::kDefaultLevel, new GPrefMemoryModule(), true);
    GPrefs::SetString(GPrefs::kDefaultLevel, GBuffer(GSendricorUtils::kPackagesSection),
                      GBuffer(GSendricorUtils::kPackageProtectionKey), GString(ProtectedSeedPassword().c_str()));
    return folder;
  }();
  const std::string package = fuzz::WriteScratchFile("package.zip", inData, inSize);
  fuzz::EmptyFolder(sTemporary);

  GPathName alone;
  GSendricorUtils::ExtractionFolder aloneFolder;
  const bool found = GSendricorUtils::ExtractPrinterFile(GPathName(package.c_str()), alone, aloneFolder);
  GPathName withSettings;
  GSendricorUtils::ExtractionFolder withSettingsFolder;
  GPrefMemoryModule settings;
  GSendricorUtils::ExtractPrinterFileAndSettings(GPathName(package.c_str()), withSettings, withSettingsFolder,
                                                 settings);
  fuzz::Require(found == !alone.IsEmpty() && found == !withSettings.IsEmpty(),
                "one reading finds a preset and the other none");
  if (found) {
    const std::string relative = CheckPreset(alone, sTemporary);
    fuzz::Require(relative == CheckPreset(withSettings, sTemporary), "the two readings take different entries");
    fuzz::Require(IsEntryName(package, relative), "a preset whose path below its extraction folder is no entry's name");
  }

  for (const std::string& item : fuzz::ItemsBelow(sTemporary)) {
    struct stat info {};
    fuzz::Require(lstat(item.c_str(), &info) == 0 && !S_ISLNK(info.st_mode), "a link in the temporary folder");
  }
  aloneFolder.reset();
  withSettingsFolder.reset();
  fuzz::Require(fuzz::ItemsBelow(sTemporary).empty(), "an extraction folder left once its owner went");
  return 0;
}
