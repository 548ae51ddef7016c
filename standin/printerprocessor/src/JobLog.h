// The log in which the stand-in Printer Processor records every message it takes out of its mailboxes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/GBuffer.h"
#include "core/GTypes.h"

namespace ppstandin {

// The message kind of a job record.
constexpr u32 kJobKind = 145;

// An append-only file of JSON Lines (UTF-8, LF line ends): one JSON object per message, on one line, in the
// order taken out, so that a reader takes every value as it is, without unescaping of its own:
//
//   {"message":3,"mailbox":0,"sender":4242,"kind":145,"length":139,"bytes":"23424547...",
//    "fields":[["UserName","designer"],["CopyCount","1"],...]}
//
//   message  the record's number, counted from 1 in this log by this process
//   mailbox  the mailbox it came from
//   sender   the sender's process id as the message gives it
//   kind     the message kind
//   length   the payload's length in bytes
//   bytes    the payload, every byte as two lower-case hex digits (the exact bytes)
//   fields   for a job (kind 145): its dictionary text's keys and values, each pair [KEY, VALUE] in the order of
//            the dictionary read from it (JSON strings: a quote, backslash or control character escaped as JSON
//            escapes it)
//   error    for a job whose text does not decode, in place of fields: {"code":2452,"text":"Invalid data to
//            decode"}, the numbered error
//
// Each record is one line, appended whole unless the process dies while it writes: a last line without its line end
// (or any line that is no JSON object) is no record, and readers skip it. One thread at a time.
class JobLog {
public:
  // Opens (creating when missing, rights 0600 before the umask: its jobs name the user's PDFs) the file at inPath
  // for appending; a failure throws PUNIXSystemException.
  explicit JobLog(const std::string& inPath);
  ~JobLog();
  JobLog(const JobLog&) = delete;
  JobLog& operator=(const JobLog&) = delete;

  // Appends the record of one message. When the file refuses it, the record goes to the standard error
  // stream with the error, so that it is not lost, and PUNIXSystemException is thrown.
  void Write(i32 inMailbox, u32 inSender, u32 inKind, const GBuffer& inPayload);

  // The record's text, as Write appends it.
  static std::string FormatRecord(u32 inNumber, i32 inMailbox, u32 inSender, u32 inKind, const GBuffer& inPayload);

  // The keys and values of a job text (UTF-8, a dictionary block) in the order of the dictionary read from
  // it; false when the bytes are not such a text.
  static bool DecodeJob(const GBuffer& inPayload, std::vector<std::pair<std::string, std::string>>& outFields);

private:
  int mFile;
  u32 mCount;
};

}  // namespace ppstandin
