// GSendricorUtils: the Sendricors that the Printer Processor offers the plug-in, their packages and their jobs.
#pragma once

#include <memory>
#include <string>

#include "core/GArray.h"
#include "core/GPathName.h"
#include "core/GString.h"
#include "core/GTypes.h"

class GPPRegistryEntry;
class GPrefModule;
class GRVXSmartPathName;

// Static operations only. A Sendricor is an entry of the Printer Processor's registry (GPPRegistry, opened and
// closed inside each call that needs it); its package is a zip archive, every entry encrypted with the package
// password, holding its Adobe PDF preset (file entries whose name contains "PrinterFiles/") and its project
// settings (the file entry "Project/Project.prefs", preferences text in any encoding GStringUtilities::DecodeText
// recognises). Folder entries (ZipArchive::CurrentIsFolder), such as the "PrinterFiles/" that zip -r lists
// first, are neither, nor are entries whose name is absolute or has a "." or ".." element ('\' separating too,
// such as "PrinterFiles/../Project/Project.prefs"): the walk goes on past them.
//
// The package password is no part of the code: its protected form (GStringUtilities::DecodeProtected) is the
// setting "Packages"/"PackageProtection", which the plug-in's defaults file gives at kDefaultsLevel and level -3
// may override. It is built for each operation that opens a package and wiped after it; it is never logged,
// shown or stored. A missing or malformed setting makes every package fail as one that the password does not
// decrypt.
//
// Folders: the temporary folder (special folder -2); a new extraction folder in it for every extraction, made
// for the user alone (0700) at once under a name nobody can foretell (mkdtemp: never a folder found in the way);
// the user temporary folder (the temporary folder + the login name); the cache root (special folder 53 +
// "Sendricor/Cache") and the settings root below it ("Settings"), computed once.
//
// A package is read into memory (only whole, verified data) and its preset written out by this class: a new file
// for the user alone (0600), never through a link. Every extraction folder has an owner from the moment it is
// made, before anything is written into it: a GRVXSmartPathName, so it is listed in the plug-in's preferences
// ("SmartFileList") while it lives. An extraction that yields nothing takes its folder away before it returns;
// one that succeeds hands the owner to the caller (ExtractionFolder), and the folder goes, with the decrypted
// preset in it, when the caller drops it: once the copies it needs are made. A folder whose process died before
// that is deleted by the purge at the plug-in's next start or stop. Nothing else in the temporary folder is ever
// touched.
//
// Nothing here shows a message, and nothing but GetUserTempFolder throws: a failure, a framework exception
// included, gives false, 0 or an empty result, and the caller decides what to report. Main thread only.
class GSendricorUtils {
public:
  // The setting of the package password's protected form.
  static constexpr const char* kPackagesSection = "Packages";
  static constexpr const char* kPackageProtectionKey = "PackageProtection";
  // The plug-in's defaults file in its bundle's resources, and the level it is registered at.
  static constexpr const char* kDefaultsFileName = "Sendric_RU2021Defaults.prefs";
  static constexpr i32 kDefaultsLevel = -4;
  // What the names of a package's entries hold.
  static constexpr const char* kPrinterFilesFolder = "PrinterFiles/";
  static constexpr const char* kProjectSettingsName = "Project/Project.prefs";
  // The port of every job.
  static constexpr i32 kJobPort = 10987;

  // The owner of one extraction folder: the folder goes, with everything extracted into it, when the owner goes.
  using ExtractionFolder = std::unique_ptr<GRVXSmartPathName>;

  GSendricorUtils() = delete;

  // Registers the preferences file inPrefsFile (the defaults of the plug-in's bundle), read once into memory, as
  // the read-only module of kDefaultsLevel; a missing or unreadable file registers an empty one.
  static void RegisterDefaults(const GPathName& inPrefsFile);

  // The names of the registry's entries offered to the plug-in (IsPlugin), in registry order; false when none.
  static bool GetPluginSendricors(GArray<GString>& outNames);
  // The settings ids of the plug-in's Sendricors whose id can be found (GetSettingsFolderName of their
  // ContextFilePath), in registry order, from one read of the registry. False, with no ids, when the registry
  // could not be read whole (its folder cannot be resolved or made, the file cannot be read or stops at a
  // problem): then nothing is known of which Sendricors are gone. A missing file is an empty registry: true.
  static bool GetPluginSettingsIDs(GArray<GString>& outIDs);
  // The name of the Sendricor's PDF preset (PDFSettings), or the name itself when that is empty; false, with
  // outDisplayName unchanged, for an empty name or one the registry does not hold.
  static bool GetDisplayName(const GString& inName, GString& outDisplayName);
  // The temporary folder + the login name (the folder is not made). Errors of computing the temporary folder
  // pass out as framework exceptions.
  static void GetUserTempFolder(GPathName& outFolder);
  // The user temporary folder, made when missing, for the user alone (group and others get no right, also on a
  // folder of the user's that had some); false when it cannot be made or what stands there is not a real folder
  // owned by the user (a link, a file, another user's folder).
  static bool MakeUserTempFolder(GPathName& outFolder);
  // A name made one safe element of a path: every '/', control character (NUL and the line ends among them) and
  // line or paragraph separator becomes '_', and "", "." and ".." become "_".
  static GString MakeSafeFolderName(const GString& inName);

  // The Sendricor's preset extracted from its package (ExtractPrinterFile); false for an empty or unknown name.
  static bool GetPrinterFile(const GString& inName, GPathName& outPrinterFile, ExtractionFolder& outFolder);
  // Whether the Sendricor's preset can be extracted from its package (GetPrinterFile); what the check extracted
  // is gone again when it returns. When it cannot, *outProblem (when given) is the user's message that says why:
  // the package is missing (its path), cannot be opened or is damaged, cannot be decrypted with the password of
  // the setting "Packages/PackageProtection" (never the password), the preset could not be written (the folder
  // and the system's reason), or else "Unable to retrieve PDF setting" with the name (no such Sendricor, no
  // preset in its package).
  static bool CanGetPrinterFile(const GString& inName, GString* outProblem = nullptr);
  // A text that changes whenever the Sendricor's preset may have changed: its package's path, identity, size and
  // times; empty while those are too recent to prove that the package will not change unnoticed (GFileStamp).
  // False for an empty or unknown name and a package that is not there.
  static bool GetPresetVersion(const GString& inName, GString& outVersion);
  // The Sendricor's preset read from its package into outBytes, nothing written anywhere (the package's first
  // "PrinterFiles/" file entry whose data reads whole); false for an empty or unknown name and a package that
  // yields none.
  static bool ReadPrinterFile(const GString& inName, std::string& outBytes);
  // Whether the Sendricor's preset reads whole from its package (ReadPrinterFile, the bytes wiped at once); when it
  // does not, *outProblem (when given) is the message CanGetPrinterFile gives for what stands in the way.
  static bool CanReadPrinterFile(const GString& inName, GString* outProblem = nullptr);
  // The preset (with its folder's owner, as ExtractPrinterFile) and the project settings (copied into ioSettings)
  // of the Sendricor's package, and the cache number of its ApplicationPath (0 first, then set whatever the
  // extraction gives); false for an empty or unknown name and unless both the preset and the settings were
  // obtained.
  static bool LoadSendricor(const GString& inName, GPathName& outPrinterFile, ExtractionFolder& outFolder,
                            GPrefModule& ioSettings, i32& outCacheNumber);
  // Extracts the package's first "PrinterFiles/" file entry (never a folder entry) that extracts whole into a new
  // extraction folder; outPrinterFile names it and outFolder receives the folder's owner. Whatever outFolder held
  // goes first, here and in the calls above. False, with outFolder empty and no folder left, when the package
  // cannot be opened or no such entry extracts.
  static bool ExtractPrinterFile(const GPathName& inPackage, GPathName& outPrinterFile, ExtractionFolder& outFolder);
  // As ExtractPrinterFile, and reads "Project/Project.prefs" into ioSettings (only whole, verified data, decoded
  // and parsed as preferences text). A printer file that was extracted is named, and its folder's owner handed
  // out, even when the settings fail. True only when both were obtained.
  static bool ExtractPrinterFileAndSettings(const GPathName& inPackage, GPathName& outPrinterFile,
                                            ExtractionFolder& outFolder, GPrefModule& ioSettings);

  // The settings id of the Sendricor (GetSettingsFolderName of its ContextFilePath); false for an empty or
  // unknown name.
  static bool GetSettingsID(const GString& inName, GString& outID);
  // The number that names the first folder of inPath below the cache root (as atol reads it); 0 for an empty
  // path, a path that is not below the cache root, and any failure.
  static i32 GetCacheNumber(const GPathName& inPath);
  // The first element of inPath below the settings root: true with it, true with an empty name for the root
  // itself, true with ".." for a path outside it; false for an empty path and any failure.
  static bool GetSettingsFolderName(const GPathName& inPath, GString& outName);
  static bool GetSettingsFolderName(const GPPRegistryEntry& inEntry, GString& outName);

  // Takes the Sendricor out of the plug-in's list: its entry's IsPlugin becomes false in the registry file. False
  // for an empty or unknown name and when the file cannot be updated (then it is left as it was).
  static bool RemoveFromPlugin(const GString& inName);
  // Submits inFilePath as a job to every running Printer Processor (GPPJobSender): the login name, the file, the
  // Sendricor's name as the printer, port "10987", one copy, no printer id. True when a Printer Processor took it.
  // When it returns false, *outMayArrive (when given) tells whether the job could not be taken back out of a
  // mailbox, so that a Printer Processor may still get it.
  static bool SubmitToPrinterProcessor(const GString& inPrinterName, const GPathName& inFilePath,
                                       bool* outMayArrive = nullptr);

  // The cache root and the settings root (computed on the first call); empty when they cannot be computed.
  static GPathName GetCacheRoot();
  static GPathName GetSettingsRoot();
};
