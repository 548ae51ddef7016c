// The record of one run of the host program, for the programs that run it.
#pragma once

#include <string>

#include <QJsonArray>
#include <QJsonObject>

#include "illustrator/HostTypes.h"

namespace aihost {

struct PlayedAction;

// What happened in one run, kept as it happens and written at the end as one JSON object (UTF-8), so that a
// program reads the outcome from data and not from the report's wording. Members, each left out while nothing
// was recorded for it:
//
//   "document"  {"path": TEXT, "pages": N}                   the document opened and its artboards
//   "menu"      [{"item": NAME, "result": CODE}]             each menu command chosen (its item's name) and what
//                                                            the plug-in gave
//   "dialogs"   [{"title": TEXT, "answer": ANSWER, "range": TEXT}]
//               each dialog with a button box, as it was answered; "range" is the page range chosen in it (left
//               out when the dialog's choice was all pages); ANSWER is one of
//                 "ok"             OK
//                 "cancel"         Cancel, as asked (or the user's Cancel or close)
//                 "ok-disabled"    Cancel, since OK was disabled
//                 "range-refused"  Cancel, since the dialog's field refused the range (then "range" is that text)
//   "messages"  [{"title": TEXT, "text": TEXT}]              each message box, in the order shown
//   "closed"    [{"title": TEXT, "why": WHY}]                each window the host closed itself: "unanswered"
//                                                            (given up on) or "interrupted" (SIGINT or SIGTERM)
//   "saves"     [{"event": TEXT, "result": CODE, "path": TEXT, "failure": TEXT, "range": TEXT,
//                 "rangeProblem": TEXT}]
//               each action played: "path" is the PDF written (only when "result" is 0), "failure" what went wrong
//               otherwise; "range" the page range asked for, once the save came to read it, and
//               "rangeProblem" what is wrong with it for the document when the save failed on it (left out
//               otherwise)
//   "errors"    [{"code": CODE, "text": TEXT}]               each failure the host reported, in order
//   "leaks"     [TEXT]                                       what was left acquired or allocated, a line each
//                                                            (empty when nothing was)
//   "exit"      {"status": N, "reason": REASON, "signal": N} the exit status (HostSession.h), its name
//               ("clean", "plugin-failed", "usage", "not-loaded", "leaks", "unanswered", "interrupted",
//               "no-record") and the signal that interrupted the run (0: none)
//
// CODE is a host result as a number (0 for success). Main thread only.
class HostRecord {
public:
  void SetDocument(const std::string& inPath, int inPages);
  void AddMenu(const std::string& inItem, ASErr inResult);
  // inRange: the range chosen in the dialog; empty when it exports all pages.
  void AddDialog(const std::string& inTitle, const std::string& inAnswer, const std::string& inRange);
  void AddMessage(const std::string& inTitle, const std::string& inText);
  void AddClosed(const std::string& inTitle, const std::string& inWhy);
  void AddSave(const PlayedAction& inPlay);
  void AddError(ASErr inCode, const std::string& inText);
  // inText: one line of each thing left, as HostLeaks describes them.
  void SetLeaks(const std::string& inText);
  void SetExit(int inStatus, int inSignal);

  // The record as JSON text.
  std::string Text() const;
  // Replaces the file at inPath with the record (written beside it and renamed over it); false, with the reason
  // in outError, when it cannot.
  bool Write(const std::string& inPath, std::string& outError) const;

private:
  void Append(const char* inMember, const QJsonObject& inEntry);

  QJsonObject mRecord;
};

}  // namespace aihost
