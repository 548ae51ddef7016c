// Fuzz target: the stand-in Printer Processor's configuration text as anybody may write it. A text is refused with
// 40017 or gives entries whose identifiers and keys are printable ASCII, whose values are UTF-8 on one line and
// whose presets have a path from the configuration's folder; written again as a configuration, the entries read
// back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "StandinOptions.h"
#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GUTF8Encoding.h"

namespace {

using ppstandin::PackageSpec;
using ppstandin::ProjectEncoding;
using ppstandin::RegistryEntry;
using ppstandin::StandinOptions;

// True only for non-empty text whose every byte lies in 0x20..0x7E, so a space passes but a tab or
// any byte of 0x80 and above fails, whether char is signed or not.
bool IsName(const std::string& inText) {
  bool good = !inText.empty();
  for (const char c : inText)
    good = good && c >= 0x20 && c < 0x7F;
  return good;
}

// A value passes when it holds no CR or LF and is either empty or decodes as UTF-8; empty text is
// accepted without asking CanDecode.
bool IsLineValue(const std::string& inText) {
  const GBuffer bytes(inText.data(), static_cast<i32>(inText.size()));
  return inText.find_first_of("\r\n") == std::string::npos &&
         (inText.empty() || GString::CanDecode(bytes, GUTF8Encoding::GetInstance()));
}

// The entries as a configuration text.
std::string Write(const StandinOptions& inOptions) {
  // Entries are written in their stored order; an entry's Package lines appear only when
  // mPackage.mWanted is set, and CacheNumber and SettingsID only when non-zero or non-empty, so
  // reading a configuration without those lines must give 0 and empty for the round trip to hold.
  std::string text;
  for (const RegistryEntry& entry : inOptions.mEntries) {
    text += "[" + entry.mID + "]\n";
    for (const auto& [key, value] : entry.mFields)
      text += key + " = " + value + "\n";
    const PackageSpec& package = entry.mPackage;
    if (!package.mWanted)
      continue;
    for (const std::string& file : package.mPrinterFiles)
      text += "Package.PrinterFile = " + file + "\n";
    // Any project encoding other than kUnicode or kMacRoman is written as "none", so such a value
    // reads back the same only if "none" parses to it.
    text += std::string("Package.Project = ") +
            (package.mProject == ProjectEncoding::kUnicode    ? "UTF-16"
             : package.mProject == ProjectEncoding::kMacRoman ? "MacRoman"
                                                              : "none") +
            "\n";
    for (const auto& [key, value] : package.mSettings)
      text += "Package.Setting." + key + " = " + value + "\n";
    if (package.mCacheNumber != 0)
      text += "Package.CacheNumber = " + std::to_string(package.mCacheNumber) + "\n";
    if (!package.mSettingsID.empty())
      text += "Package.SettingsID = " + package.mSettingsID + "\n";
  }
  return text;
}

// Entries are compared position by position, so the same entries in another order count as
// different.
bool Same(const StandinOptions& inA, const StandinOptions& inB) {
  if (inA.mEntries.size() != inB.mEntries.size())
    return false;
  for (size_t i = 0; i < inA.mEntries.size(); ++i) {
    const RegistryEntry& a = inA.mEntries[i];
    const RegistryEntry& b = inB.mEntries[i];
    if (a.mID != b.mID || a.mFields != b.mFields || a.mPackage.mWanted != b.mPackage.mWanted ||
        a.mPackage.mPrinterFiles != b.mPackage.mPrinterFiles || a.mPackage.mProject != b.mPackage.mProject ||
        a.mPackage.mSettings != b.mPackage.mSettings || a.mPackage.mCacheNumber != b.mPackage.mCacheNumber ||
        a.mPackage.mSettingsID != b.mPackage.mSettingsID)
      return false;
  }
  return true;
}

// The text is parsed as "fuzz.conf" with "/configuration" as its folder. A GException with any
// code other than kInvalidParameter fails the run through fuzz::Require, and an exception of
// another type is not caught here.
bool Parses(const std::string& inText, StandinOptions& outOptions) {
  try {
    ppstandin::ParseConfigText(inText, "fuzz.conf", outOptions, "/configuration");
    return true;
  } catch (const GException& e) {
    fuzz::Require(e.GetCode() == GError::kInvalidParameter, "a refused configuration fails with 40017");
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  fuzz::StartFramework();
  const std::string text(reinterpret_cast<const char*>(inData), inSize);
  StandinOptions options;
  // A refused text ends the run with nothing else to check.
  if (!Parses(text, options))
    return 0;
  for (const RegistryEntry& entry : options.mEntries) {
    fuzz::Require(IsName(entry.mID), "an identifier is printable ASCII");
    for (const auto& [key, value] : entry.mFields)
      fuzz::Require(IsName(key) && IsLineValue(value), "a key is printable ASCII, its value UTF-8 on one line");
    for (const auto& [key, value] : entry.mPackage.mSettings)
      fuzz::Require(!key.empty() && IsLineValue(value), "a setting has a key and a value of one line");
    // A leading '/' is the only shape the check accepts for a preset path, whichever way the text
    // wrote it.
    for (const std::string& file : entry.mPackage.mPrinterFiles)
      fuzz::Require(!file.empty() && file[0] == '/', "a preset's path is absolute or from the configuration's folder");
  }
  StandinOptions again;
  // Write's output must parse again, and the new entries must match every member that Same
  // compares.
  fuzz::Require(Parses(Write(options), again), "the entries written as a configuration read");
  fuzz::Require(Same(options, again), "the entries written as a configuration read back the same");
  return 0;
}
