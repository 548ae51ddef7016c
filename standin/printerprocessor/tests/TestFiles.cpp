// Helpers of the stand-in's tests: files and the job log read back.
#include "TestFiles.h"

#include <fstream>
#include <sstream>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/GDecryptInStream.h"
#include "testing/WaitUntil.h"

namespace ppstandin_test {

namespace {

// Turns each pair of hex digits into one byte, so "4A0" gives the single byte 0x4A; a last odd
// digit is dropped, and std::stoi throws on a pair that is not hex.
std::string Unhex(const std::string& inHex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < inHex.size(); i += 2)
    bytes.push_back(static_cast<char>(std::stoi(inHex.substr(i, 2), nullptr, 16)));
  return bytes;
}

}  // namespace

std::string ReadFile(const std::string& inPath) {
  std::ifstream file(inPath, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// Each byte is XORed with kMask and then kOffset is added, wrapping modulo 256 through the
// unsigned char cast; it comes out as two uppercase digits, high nibble first.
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
  // The preferences lines are separated by carriage returns, not line feeds.
  std::ofstream(inPath, std::ios::binary) << "#BEGINPREFS\r\r\"Packages\"\r#BEGINDICT\r\"PackageProtection\" \""
                                          << inProtected << "\"\r#ENDDICT\r\r#ENDPREFS\r";
}

std::vector<LogRecord> ReadLog(const std::string& inPath) {
  std::vector<LogRecord> records;
  const std::string text = ReadFile(inPath);
  // A line without its line end is still being written.
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const QJsonDocument line = QJsonDocument::fromJson(QByteArray::fromStdString(text.substr(start, end - start)));
    if (!line.isObject())
      continue;
    const QJsonObject object = line.object();
    LogRecord record;
    // The numbers are read as doubles and cast; a missing field gives 0, except the mailbox, which
    // gives -1.
    record.mNumber = static_cast<u32>(object["message"].toDouble());
    record.mMailbox = object["mailbox"].toInt(-1);
    record.mSender = static_cast<u32>(object["sender"].toDouble());
    record.mKind = static_cast<u32>(object["kind"].toDouble());
    record.mBytes = Unhex(object["bytes"].toString().toStdString());
    // Each field is a two-element array of name and value; a missing element gives an empty
    // string.
    for (const QJsonValue field : object["fields"].toArray()) {
      const QJsonArray pair = field.toArray();
      record.mFields.emplace_back(pair[0].toString().toStdString(), pair[1].toString().toStdString());
    }
    if (object.contains("error")) {
      const QJsonObject error = object["error"].toObject();
      // The code and text are joined with one space; a record without "error" keeps mError empty.
      record.mError = std::to_string(error["code"].toInt()) + " " + error["text"].toString().toStdString();
    }
    records.push_back(record);
  }
  return records;
}

bool WaitForRecords(const std::string& inPath, size_t inCount, milliseconds inLimit) {
  // Each check reads and parses the whole file again.
  return testsupport::WaitUntil([&] { return ReadLog(inPath).size() >= inCount; }, inLimit);
}

}  // namespace ppstandin_test
