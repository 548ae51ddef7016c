// The record of one run of the host program.
#include "HostRecord.h"

#include <QJsonDocument>
#include <QSaveFile>

#include "HostSession.h"
#include "aihost/SaveDocumentAsAction.h"
#include "illustrator/AIActionManagerSuite.h"

namespace aihost {

namespace {

// Converts a UTF-8 std::string into the QString that Qt's JSON types take.
QString Q(const std::string& inUtf8) { return QString::fromStdString(inUtf8); }

// Maps an exit status to the record's "reason" name; any status not listed gives "unknown".
const char* ExitReason(int inStatus) {
  switch (inStatus) {
    case kExitClean:
      return "clean";
    case kExitPluginFailed:
      return "plugin-failed";
    case kExitUsage:
      return "usage";
    case kExitNotLoaded:
      return "not-loaded";
    case kExitLeaks:
      return "leaks";
    case kExitUnanswered:
      return "unanswered";
    case kExitInterrupted:
      return "interrupted";
    case kExitNoRecord:
      return "no-record";
    default:
      return "unknown";
  }
}

}  // namespace

void HostRecord::SetDocument(const std::string& inPath, int inPages) {
  // insert replaces an existing member, so only the last document set is kept.
  mRecord.insert("document", QJsonObject{{"path", Q(inPath)}, {"pages", inPages}});
}

void HostRecord::AddMenu(const std::string& inItem, ASErr inResult) {
  Append("menu", QJsonObject{{"item", Q(inItem)}, {"result", static_cast<qint64>(inResult)}});
}

void HostRecord::AddDialog(const std::string& inTitle, const std::string& inAnswer, const std::string& inRange) {
  // "range" is left out for an empty range, which is how all-pages dialogs appear in the record.
  QJsonObject entry{{"title", Q(inTitle)}, {"answer", Q(inAnswer)}};
  if (!inRange.empty())
    entry.insert("range", Q(inRange));
  Append("dialogs", entry);
}

void HostRecord::AddMessage(const std::string& inTitle, const std::string& inText) {
  Append("messages", QJsonObject{{"title", Q(inTitle)}, {"text", Q(inText)}});
}

void HostRecord::AddClosed(const std::string& inTitle, const std::string& inWhy) {
  Append("closed", QJsonObject{{"title", Q(inTitle)}, {"why", Q(inWhy)}});
}

void HostRecord::AddSave(const PlayedAction& inPlay) {
  QJsonObject entry{{"event", Q(inPlay.mEvent)}, {"result", static_cast<qint64>(inPlay.mResult)}};
  // Each save entry carries exactly one of "path" (on kNoErr) or "failure" (otherwise).
  if (inPlay.mResult == kNoErr)
    entry.insert("path", Q(inPlay.mOutputPath));
  else
    entry.insert("failure", Q(inPlay.mFailure));
  if (!inPlay.mRange.empty())
    entry.insert("range", Q(inPlay.mRange));
  if (!inPlay.mRangeProblem.empty())
    entry.insert("rangeProblem", Q(inPlay.mRangeProblem));
  Append("saves", entry);
}

void HostRecord::AddError(ASErr inCode, const std::string& inText) {
  Append("errors", QJsonObject{{"code", static_cast<qint64>(inCode)}, {"text", Q(inText)}});
}

void HostRecord::SetLeaks(const std::string& inText) {
  QJsonArray lines;
  // SkipEmptyParts makes an empty text an empty array, and a trailing newline adds no empty entry.
  for (const QString& line : Q(inText).split('\n', Qt::SkipEmptyParts))
    lines.append(line);
  mRecord.insert("leaks", lines);
}

void HostRecord::SetExit(int inStatus, int inSignal) {
  mRecord.insert("exit", QJsonObject{{"status", inStatus}, {"reason", ExitReason(inStatus)}, {"signal", inSignal}});
}

std::string HostRecord::Text() const { return QJsonDocument(mRecord).toJson(QJsonDocument::Indented).toStdString(); }

bool HostRecord::Write(const std::string& inPath, std::string& outError) const {
  // QSaveFile writes to a temporary file and only commit renames it over inPath, so on any failure
  // the existing file stays as it was and errorString gives the reason.
  QSaveFile file(QString::fromStdString(inPath));
  const std::string text = Text();
  if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) < 0 ||
      !file.commit()) {
    outError = file.errorString().toStdString();
    return false;
  }
  return true;
}

void HostRecord::Append(const char* inMember, const QJsonObject& inEntry) {
  // value() returns a copy, so the array is taken out, appended to and inserted back; a missing
  // member reads as an empty array, so the first Add for a member creates it.
  QJsonArray entries = mRecord.value(inMember).toArray();
  entries.append(inEntry);
  mRecord.insert(inMember, entries);
}

}  // namespace aihost
