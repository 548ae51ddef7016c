// The log in which the stand-in Printer Processor records every message it takes out of its mailboxes.
#include "JobLog.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>

#include "core/GBin2TextStream.h"
#include "core/GDictText.h"
#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GHashMap.h"
#include "core/GMemoryInStream.h"
#include "core/GString.h"
#include "core/GUTF8Encoding.h"
#include "core/GUTF8Text.h"

namespace ppstandin {

namespace {

// inText (UTF-8) as a JSON string; bytes that are no UTF-8 become U+FFFD.
std::string JsonString(const std::string& inText) {
  // The round trip through QString is what replaces bytes that are not UTF-8. The loop then works
  // on the result byte by byte. Multi-byte sequences pass unchanged, since each of their bytes is
  // 0x80 or above.
  const QByteArray text = QString::fromUtf8(inText.data(), static_cast<int>(inText.size())).toUtf8();
  static const char kDigits[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kDigits[byte >> 4];
      out += kDigits[byte & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Each byte becomes two lower-case digits, high nibble first: 0xA5 gives "a5". The output is twice
// mLength.
std::string Hex(const GBuffer& inBytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(static_cast<size_t>(inBytes.mLength) * 2);
  for (i32 i = 0; i < inBytes.mLength; ++i) {
    out += kDigits[inBytes.mData[i] >> 4];
    out += kDigits[inBytes.mData[i] & 15];
  }
  return out;
}

}  // namespace

JobLog::JobLog(const std::string& inPath)
    : mFile(open(inPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600)), mCount(0) {
  PUNIXSystemException::ThrowIfFailed(mFile >= 0);
}

JobLog::~JobLog() { close(mFile); }

void JobLog::Write(i32 inMailbox, u32 inSender, u32 inKind, const GBuffer& inPayload) {
  // The count rises before formatting, so the first record is number 1. A record that fails still
  // uses up its number.
  const std::string record = FormatRecord(++mCount, inMailbox, inSender, inKind, inPayload);
  size_t done = 0;
  // A partial write continues from done, and EINTR retries. A write that returns 0 is reported as
  // ENOSPC so the loop cannot spin.
  while (done < record.size()) {
    const ssize_t written = write(mFile, record.data() + done, record.size() - done);
    if (written > 0) {
      done += static_cast<size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR)
      continue;
    const int error = written < 0 ? errno : ENOSPC;
    std::fprintf(stderr, "PrinterProcessor: the log refused this record:\n%s", record.c_str());
    throw PUNIXSystemException(error);
  }
}

std::string JobLog::FormatRecord(u32 inNumber, i32 inMailbox, u32 inSender, u32 inKind, const GBuffer& inPayload) {
  std::string out = "{\"message\":" + std::to_string(inNumber) + ",\"mailbox\":" + std::to_string(inMailbox) +
                    ",\"sender\":" + std::to_string(inSender) + ",\"kind\":" + std::to_string(inKind) +
                    ",\"length\":" + std::to_string(inPayload.mLength) + ",\"bytes\":\"" + Hex(inPayload) + "\"";
  // Only job payloads are decoded; every other kind carries just its bytes.
  if (inKind == kJobKind) {
    std::vector<std::pair<std::string, std::string>> fields;
    if (DecodeJob(inPayload, fields)) {
      out += ",\"fields\":[";
      for (size_t index = 0; index < fields.size(); ++index)
        out +=
            (index == 0 ? "[" : ",[") + JsonString(fields[index].first) + "," + JsonString(fields[index].second) + "]";
      out += "]";
    } else {
      // The error text is the message of an exception built for that code, so the log shows the
      // same wording as the framework.
      const GSimpleException error(GError::kInvalidDataToDecode);
      out += ",\"error\":{\"code\":" + std::to_string(GError::kInvalidDataToDecode) +
             ",\"text\":" + JsonString(GUTF8Text::ToUtf8(error.GetMessageText())) + "}";
    }
  }
  return out + "}\n";
}

bool JobLog::DecodeJob(const GBuffer& inPayload, std::vector<std::pair<std::string, std::string>>& outFields) {
  outFields.clear();
  // The text reader turns bytes that do not decode into empty values; such a payload is no job text.
  if (!GString::CanDecode(inPayload, GUTF8Encoding::GetInstance()))
    return false;
  GHashMap<GBuffer, GString> dictionary;
  try {
    GMemoryInStream bytes(&inPayload);
    GBin2TextStream text(&bytes, GUTF8Encoding::GetInstance());
    if (!GDictText::Read(dictionary, text))
      return false;
  } catch (const GException&) {
    return false;
  }
  // Walks the map's slots by index and skips unused ones. The field order is therefore the map's
  // slot order, not the order of the payload's text.
  for (i32 slot = 0; slot < dictionary.mCapacity; ++slot) {
    if (!dictionary.IsUsed(slot))
      continue;
    const GBuffer& key = dictionary.KeyAt(slot);
    outFields.emplace_back(std::string(reinterpret_cast<const char*>(key.mData), static_cast<size_t>(key.mLength)),
                           GUTF8Text::ToUtf8(dictionary.ValueAt(slot)));
  }
  return true;
}

}  // namespace ppstandin
