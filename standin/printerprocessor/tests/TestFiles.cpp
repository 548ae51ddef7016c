// Helpers of the stand-in's tests: files and the job log read back.
#include "TestFiles.h"

#include <fstream>
#include <sstream>

#include "core/GDecryptInStream.h"
#include "testing/WaitUntil.h"

namespace ppstandin_test {

namespace {

std::string Unhex(const std::string& inHex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < inHex.size(); i += 2)
    bytes.push_back(static_cast<char>(std::stoi(inHex.substr(i, 2), nullptr, 16)));
  return bytes;
}

std::string Unescape(const std::string& inText) {
  std::string out;
  for (size_t i = 0; i < inText.size(); ++i) {
    if (inText[i] != '\\' || i + 1 == inText.size()) {
      out += inText[i];
      continue;
    }
    const char next = inText[++i];
    out += next == 'r' ? '\r' : next == 'n' ? '\n' : next == 't' ? '\t' : next;
  }
  return out;
}

}  // namespace

std::string ReadFile(const std::string& inPath) {
  std::ifstream file(inPath, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::string ProtectedForm(const std::string& inText) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char byte : inText) {
    const auto scrambled = static_cast<unsigned char>((byte ^ GDecryptInStream::kMask) + GDecryptInStream::kOffset);
    hex += kDigits[scrambled >> 4];
    hex += kDigits[scrambled & 0xF];
  }
  return hex;
}

void WritePackageDefaults(const std::string& inPath, const std::string& inProtected) {
  std::ofstream(inPath, std::ios::binary) << "#BEGINPREFS\r\r\"Packages\"\r#BEGINDICT\r\"PackageProtection\" \""
                                          << inProtected << "\"\r#ENDDICT\r\r#ENDPREFS\r";
}

std::vector<LogRecord> ReadLog(const std::string& inPath) {
  std::vector<LogRecord> records;
  std::ifstream file(inPath);
  LogRecord record;
  std::string line;
  while (std::getline(file, line)) {
    const size_t blank = line.find(' ');
    const std::string name = line.substr(0, blank);
    const std::string value = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    if (name == "end" && file) {
      records.push_back(record);
      record = LogRecord();
    } else if (name == "message") {
      record.mNumber = static_cast<u32>(std::stoul(value));
    } else if (name == "mailbox") {
      record.mMailbox = std::stoi(value);
    } else if (name == "sender") {
      record.mSender = static_cast<u32>(std::stoul(value));
    } else if (name == "kind") {
      record.mKind = static_cast<u32>(std::stoul(value));
    } else if (name == "bytes") {
      record.mBytes = Unhex(value);
    } else if (name == "field") {
      const size_t equals = value.find('=');
      record.mFields.emplace_back(Unescape(value.substr(0, equals)), Unescape(value.substr(equals + 1)));
    } else if (name == "error") {
      record.mError = value;
    }
  }
  return records;
}

bool WaitForRecords(const std::string& inPath, size_t inCount, milliseconds inLimit) {
  return testsupport::WaitUntil([&] { return ReadLog(inPath).size() >= inCount; }, inLimit);
}

}  // namespace ppstandin_test
