// The command line and configuration file of the stand-in Printer Processor.
#include "StandinOptions.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GString.h"
#include "core/GUTF8Encoding.h"

namespace ppstandin {

namespace {

// Upper bound of --mailboxes.
constexpr i32 kMostMailboxes = 4;
// Lower bound of --prefill in bytes.
constexpr u32 kRecordHeader = 20;
// Upper bound of --prefill in bytes.
constexpr u32 kMailboxRoom = 32760;

// Every parse error throws kInvalidParameter with the message as UTF-8 text.
[[noreturn]] void Fail(const std::string& inText) {
  throw GCustomException(GError::kInvalidParameter, GString(inText.c_str(), GUTF8Encoding::GetInstance(), true));
}

// A whole decimal number from inLow to inHigh.
u32 ParseNumber(const std::string& inOption, const std::string& inText, u32 inLow, u32 inHigh) {
  char* end = nullptr;
  errno = 0;
  const unsigned long value = std::strtoul(inText.c_str(), &end, 10);
  // strtoul would skip leading blanks and take '+' or '-', turning "-1" into a huge value, so the
  // first character must be a digit. *end refuses trailing text such as "12x", and errno refuses
  // overflow; then the range applies, so "--mailboxes 5" fails against the bound of 4.
  if (inText.empty() || inText[0] < '0' || inText[0] > '9' || *end != '\0' || errno != 0 || value < inLow ||
      value > inHigh)
    Fail(inOption + " needs a number from " + std::to_string(inLow) + " to " + std::to_string(inHigh) + ", not \"" +
         inText + "\"");
  return static_cast<u32>(value);
}

// Identifiers and keys are stored as ASCII bytes: printable ASCII only, not empty.
void CheckName(const std::string& inWhat, const std::string& inName, const std::string& inWhere) {
  bool good = !inName.empty();
  // A byte of 0x80 or more fails whether char is signed (negative, under 0x20) or unsigned (not
  // under 0x7F), so non-ASCII UTF-8 never passes.
  for (char c : inName)
    good = good && c >= 0x20 && c < 0x7F;
  if (!good)
    Fail(inWhere + ": the " + inWhat + " \"" + inName + "\" must be printable ASCII and not empty");
}

void CheckValue(const std::string& inValue, const std::string& inWhere) {
  const GBuffer bytes(inValue.data(), static_cast<i32>(inValue.size()));
  // An empty value is allowed and not decoded.
  if (!inValue.empty() && !GString::CanDecode(bytes, GUTF8Encoding::GetInstance()))
    Fail(inWhere + ": the value is not UTF-8 text");
}

// Returns the entry of that identifier, appending an empty one when there is none; the reference
// holds only until the next append to mEntries.
RegistryEntry& EntryFor(StandinOptions& ioOptions, const std::string& inID) {
  for (RegistryEntry& entry : ioOptions.mEntries) {
    if (entry.mID == inID)
      return entry;
  }
  ioOptions.mEntries.push_back(RegistryEntry{inID, {}, PackageSpec()});
  return ioOptions.mEntries.back();
}

// An existing key keeps its place and takes the new value, so the last setting wins; a new key is
// appended.
void SetPair(std::vector<std::pair<std::string, std::string>>& ioPairs, const std::string& inKey,
             const std::string& inValue) {
  for (auto& pair : ioPairs) {
    if (pair.first == inKey) {
      pair.second = inValue;
      return;
    }
  }
  ioPairs.emplace_back(inKey, inValue);
}

// A "Package." key of an entry (see StandinOptions).
void SetPackageKey(PackageSpec& ioPackage, const std::string& inKey, const std::string& inValue,
                   const std::string& inFolder, const std::string& inWhere) {
  static const std::string kSettingPrefix = "Package.Setting.";
  // Any "Package." key asks for a package, even "Package.Project = none".
  ioPackage.mWanted = true;
  if (inKey == "Package.PrinterFile") {
    if (inValue.empty())
      Fail(inWhere + ": Package.PrinterFile needs a file");
    // A relative printer file is taken against the config file's folder: "/etc/pp/a.conf" with
    // "p.ppd" gives "/etc/pp/p.ppd"; from --entry the folder is empty and the path stays as given.
    ioPackage.mPrinterFiles.push_back(inValue[0] == '/' || inFolder.empty() ? inValue : inFolder + "/" + inValue);
  } else if (inKey == "Package.Project") {
    if (inValue == "UTF-16")
      ioPackage.mProject = ProjectEncoding::kUnicode;
    else if (inValue == "MacRoman")
      ioPackage.mProject = ProjectEncoding::kMacRoman;
    else if (inValue == "none")
      ioPackage.mProject = ProjectEncoding::kNone;
    else
      Fail(inWhere + ": Package.Project is UTF-16, MacRoman or none, not \"" + inValue + "\"");
  } else if (inKey == "Package.CacheNumber") {
    // 0 is refused here because PackageWriter reads a cache number of 0 as "none given" and uses
    // 1000 plus the entry's place.
    ioPackage.mCacheNumber = ParseNumber(inWhere + ": Package.CacheNumber", inValue, 1, 999999999);
  } else if (inKey == "Package.SettingsID") {
    // PackageWriter uses the settings id as one folder name under "Settings".
    if (inValue.empty() || inValue == "." || inValue == ".." || inValue.find('/') != std::string::npos)
      Fail(inWhere + ": Package.SettingsID needs one folder name, not \"" + inValue + "\"");
    ioPackage.mSettingsID = inValue;
  } else if (inKey.compare(0, kSettingPrefix.size(), kSettingPrefix) == 0 && inKey.size() > kSettingPrefix.size()) {
    SetPair(ioPackage.mSettings, inKey.substr(kSettingPrefix.size()), inValue);
  } else {
    Fail(inWhere + ": unknown package key \"" + inKey + "\"");
  }
}

void SetField(RegistryEntry& ioEntry, const std::string& inKey, const std::string& inValue, const std::string& inFolder,
              const std::string& inWhere) {
  // "Package." keys go to the package and never become registry fields.
  if (inKey.compare(0, 8, "Package.") == 0) {
    SetPackageKey(ioEntry.mPackage, inKey, inValue, inFolder, inWhere);
    return;
  }
  SetPair(ioEntry.mFields, inKey, inValue);
}

std::string Trim(const std::string& inText) {
  // Only spaces and tabs are trimmed.
  const size_t first = inText.find_first_not_of(" \t");
  if (first == std::string::npos)
    return std::string();
  const size_t last = inText.find_last_not_of(" \t");
  return inText.substr(first, last - first + 1);
}

// "ID:KEY=VALUE" of --entry.
void ParseEntryOption(const std::string& inText, StandinOptions& ioOptions) {
  const size_t colon = inText.find(':');
  // The '=' is searched after the colon, so the identifier ends at the first ':' and the value may
  // hold '=' or ':'. For example, "A:Name=x=y" gives A, Name and "x=y". A missing colon, or no '='
  // after it, fails.
  const size_t equals = colon == std::string::npos ? std::string::npos : inText.find('=', colon + 1);
  if (equals == std::string::npos)
    Fail("--entry needs ID:KEY=VALUE, not \"" + inText + "\"");
  const std::string id = inText.substr(0, colon);
  const std::string key = inText.substr(colon + 1, equals - colon - 1);
  const std::string value = inText.substr(equals + 1);
  CheckName("identifier", id, "--entry");
  CheckName("key", key, "--entry");
  CheckValue(value, "--entry");
  SetField(EntryFor(ioOptions, id), key, value, std::string(), "--entry");
}

void ReadConfigFile(const std::string& inPath, StandinOptions& ioOptions) {
  std::ifstream file(inPath, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  // A file that cannot be opened leaves file failed.
  if (!file)
    Fail("--config: cannot read \"" + inPath + "\"");
  const size_t slash = inPath.rfind('/');
  // "dir/a.conf" gives "dir" and "/a.conf" gives "/"; "a.conf" gives an empty folder, so its
  // relative printer files stay as given.
  const std::string folder = slash == std::string::npos ? std::string() : inPath.substr(0, slash == 0 ? 1 : slash);
  ParseConfigText(text.str(), inPath, ioOptions, folder);
}

}  // namespace

void ParseConfigText(const std::string& inText, const std::string& inSource, StandinOptions& ioOptions,
                     const std::string& inFolder) {
  // The entry of the latest "[ID]", null before the first. EntryFor appends only at a header, and
  // the pointer is reset there, so it is never used after an append moves the entries.
  RegistryEntry* entry = nullptr;
  size_t start = 0;
  for (u32 number = 1; start < inText.size(); ++number) {
    // "\r", "\n" and "\r\n" each end one line; every line is counted, blank and comment lines too,
    // so messages name the file's own line numbers.
    size_t end = inText.find_first_of("\r\n", start);
    if (end == std::string::npos)
      end = inText.size();
    const std::string line = Trim(inText.substr(start, end - start));
    start = end + (inText.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    const std::string where = inSource + " line " + std::to_string(number);
    if (line.empty() || line[0] == '#')
      continue;
    // The identifier is trimmed inside the brackets; repeating a header returns to the same entry
    // and adds to it.
    if (line.front() == '[' && line.back() == ']') {
      const std::string id = Trim(line.substr(1, line.size() - 2));
      CheckName("identifier", id, where);
      entry = &EntryFor(ioOptions, id);
      continue;
    }
    // The line splits at its first '=', so values may contain '='; a key line before any header
    // fails.
    const size_t equals = line.find('=');
    if (equals == std::string::npos || entry == nullptr)
      Fail(where + ": expected \"[ID]\" or, inside an entry, \"KEY = VALUE\"");
    const std::string key = Trim(line.substr(0, equals));
    const std::string value = Trim(line.substr(equals + 1));
    CheckName("key", key, where);
    CheckValue(value, where);
    SetField(*entry, key, value, inFolder, where);
  }
}

StandinOptions ParseOptions(int inArgc, const char* const* inArgv) {
  StandinOptions options;
  u32 readModes = 0;
  // Options are handled in order, so a repeated option or a repeated entry key takes its last
  // value.
  for (int i = 1; i < inArgc; ++i) {
    const std::string option = inArgv[i];
    // Consumes the next argument, failing when the option is the last one.
    auto value = [&]() -> std::string {
      if (i + 1 >= inArgc)
        Fail(option + " needs a value");
      return inArgv[++i];
    };
    if (option == "--log") {
      options.mLogPath = value();
      if (options.mLogPath.empty())
        Fail("--log needs a file name");
    } else if (option == "--mailboxes") {
      options.mMailboxes = static_cast<i32>(ParseNumber(option, value(), 0, kMostMailboxes));
    } else if (option == "--never-read") {
      options.mReadMode = ReadMode::kNever;
      // Every read-mode option given is counted, so even the same one twice, as in "--read-late 5
      // --read-late 9", fails below.
      ++readModes;
    } else if (option == "--read-late") {
      options.mReadMode = ReadMode::kLate;
      options.mReadDelay = ParseNumber(option, value(), 1, 600000);
      ++readModes;
    } else if (option == "--read-on-signal") {
      options.mReadMode = ReadMode::kOnSignal;
      ++readModes;
    } else if (option == "--prefill") {
      options.mPrefill = ParseNumber(option, value(), kRecordHeader, kMailboxRoom);
    } else if (option == "--exit-after-listing") {
      options.mExitAfterListing = true;
    } else if (option == "--end-with-parent") {
      options.mEndWithParent = true;
    } else if (option == "--entry") {
      ParseEntryOption(value(), options);
    } else if (option == "--config") {
      ReadConfigFile(value(), options);
    } else if (option == "--registry-only") {
      options.mRegistryOnly = true;
    } else if (option == "--package-defaults") {
      options.mPackageDefaults = value();
      if (options.mPackageDefaults.empty())
        Fail("--package-defaults needs a file name");
    } else if (option == "--remove-left-by") {
      // The range keeps the pid a positive i32.
      options.mRemoveLeftBy.push_back(static_cast<i32>(ParseNumber(option, value(), 1, 0x7FFFFFFF)));
    } else {
      Fail("unknown option \"" + option + "\"");
    }
  }
  // These cross-checks run after the loop, so they do not depend on the options' order.
  if (readModes > 1)
    Fail("--never-read, --read-late and --read-on-signal exclude each other");
  if (options.mPrefill != 0 && options.mMailboxes == 0)
    Fail("--prefill needs a mailbox to fill");
  if (options.mRegistryOnly && options.mEntries.empty())
    Fail("--registry-only needs registry entries (--entry or --config)");
  for (const RegistryEntry& entry : options.mEntries) {
    if (entry.mPackage.mWanted && options.mPackageDefaults.empty())
      Fail("the package of \"" + entry.mID + "\" needs --package-defaults");
  }
  // A run that only writes the registry or only removes left objects needs no log.
  if (!options.mRegistryOnly && options.mRemoveLeftBy.empty() && options.mLogPath.empty())
    Fail("--log is needed unless --registry-only or --remove-left-by is given");
  return options;
}

}  // namespace ppstandin
