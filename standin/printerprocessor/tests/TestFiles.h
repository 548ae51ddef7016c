// Helpers of the stand-in's tests: files and the job log read back.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "core/GTypes.h"

namespace ppstandin_test {

using std::chrono::milliseconds;

// One record of the job log (JobLog.h): mError is the error's code and text, "2452 Invalid data to decode".
struct LogRecord {
  u32 mNumber = 0;
  i32 mMailbox = -1;
  u32 mSender = 0;
  u32 mKind = 0;
  std::string mBytes;
  std::vector<std::pair<std::string, std::string>> mFields;
  std::string mError;
};

// The whole records of the log at inPath, in file order (empty when there is no file); a line that is not yet
// whole, or not a record, is left out.
std::vector<LogRecord> ReadLog(const std::string& inPath);
// Waits in 1 ms steps until the log holds at least inCount records; false when it did not within inLimit.
bool WaitForRecords(const std::string& inPath, size_t inCount, milliseconds inLimit = milliseconds(20000));

// The whole content of the file at inPath; empty when it cannot be read.
std::string ReadFile(const std::string& inPath);

// The protected form of inText (hexadecimal digits of its scrambled bytes, as the framework descrambles them).
std::string ProtectedForm(const std::string& inText);
// Writes a preferences file at inPath whose setting "Packages"/"PackageProtection" is inProtected, as the
// plug-in's defaults file holds it.
void WritePackageDefaults(const std::string& inPath, const std::string& inProtected);

}  // namespace ppstandin_test
