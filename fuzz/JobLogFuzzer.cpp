// Fuzz target: the stand-in Printer Processor's job log over any message a sender may post. Each record is one line
// of a JSON object whose bytes give back the payload exactly; a job's fields are the pairs of the dictionary its
// text reads as, and written as a dictionary again they decode to the same fields.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "FuzzSupport.h"
#include "JobLog.h"
#include "core/GConsumeError.h"
#include "core/GDictText.h"
#include "core/GException.h"
#include "core/GHashMap.h"
#include "core/GString.h"
#include "core/GUTF8Encoding.h"
#include "core/GUTF8Text.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The fields as JSON gives them: text that is no UTF-8 as the log writes it.
QString AsJson(const std::string& inText) { return QString::fromUtf8(inText.data(), static_cast<int>(inText.size())); }

fuzz::Dictionary AsDictionary(const Fields& inFields) {
  fuzz::Dictionary dictionary;
  for (const auto& [key, value] : inFields)
    dictionary.Insert(GBuffer(key.data(), static_cast<i32>(key.size())),
                      GString(value.data(), static_cast<i32>(value.size()), GUTF8Encoding::GetInstance(), true));
  return dictionary;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  fuzz::StartFramework();
  fuzz::InputReader input(inData, inSize);
  const uint8_t choice = input.Byte();
  const u32 kind = (choice & 1) != 0 ? 7 : ppstandin::kJobKind;
  const u32 sender = input.Word();
  const GBuffer payload = input.Rest();
  GConsumeError("a numbered error is this input's sound rejection", [&] {
    const std::string record = ppstandin::JobLog::FormatRecord(3, choice >> 1, sender, kind, payload);
    fuzz::Require(!record.empty() && record.find('\n') == record.size() - 1, "a record is one line");
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(record), &error);
    fuzz::Require(error.error == QJsonParseError::NoError && document.isObject(), "a record is a JSON object");
    const QJsonObject object = document.object();
    const QByteArray bytes = QByteArray::fromHex(object.value("bytes").toString().toLatin1());
    fuzz::Require(
        bytes == QByteArray(reinterpret_cast<const char*>(payload.mData), payload.IsEmpty() ? 0 : payload.mLength),
        "a record's bytes are the payload");
    fuzz::Require(object.value("length").toInt(-1) == payload.mLength && object.value("sender").toDouble() == sender &&
                      object.value("kind").toInt() == static_cast<int>(kind) && object.value("message").toInt() == 3,
                  "a record's numbers are the message's");

    Fields fields;
    const bool decoded = ppstandin::JobLog::DecodeJob(payload, fields);
    if (kind != ppstandin::kJobKind) {
      fuzz::Require(!object.contains("fields") && !object.contains("error"), "only a job has fields");
      return;
    }
    fuzz::Require(object.contains("fields") == decoded && object.contains("error") == !decoded,
                  "a job has its fields or, when its text does not read, the error");
    if (!decoded)
      return;
    const QJsonArray logged = object.value("fields").toArray();
    fuzz::Require(logged.size() == static_cast<int>(fields.size()), "every field is logged");
    for (int i = 0; i < logged.size(); ++i) {
      const QJsonArray pair = logged[i].toArray();
      fuzz::Require(pair.size() == 2 && pair[0].toString() == AsJson(fields[static_cast<size_t>(i)].first) &&
                        pair[1].toString() == AsJson(fields[static_cast<size_t>(i)].second),
                    "a field is logged as the job's text gives it");
    }

    // The fields written as a job text again decode to the same fields, as a dictionary carries them back.
    const fuzz::Dictionary dictionary = AsDictionary(fields);
    GString text;
    GDictText::WriteToString(dictionary, text);
    const std::string utf8 = GUTF8Text::ToUtf8(text);
    Fields again;
    fuzz::Require(ppstandin::JobLog::DecodeJob(GBuffer(utf8.data(), static_cast<i32>(utf8.size())), again),
                  "a job text written again reads");
    fuzz::RequireSame(fuzz::CompareDictionaries(dictionary, AsDictionary(again)),
                      "a job's fields written again decode to the same fields");
  });
  return 0;
}
