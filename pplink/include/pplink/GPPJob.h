// GPPJob: the record that tells a Printer Processor about a new PDF.
#pragma once

#include "core/GPathName.h"
#include "core/GString.h"
#include "core/GTypes.h"

// A plain value of six fields, sent as the dictionary text below in UTF-8 (message kind 145):
//
//   #BEGINDICT CR
//   "UserName" "<user>" CR
//   "CopyCount" "<copies in decimal>" CR
//   "PrinterName" "<printer>" CR
//   "PrinterID" "<id>" CR
//   "JobPath" "<POSIX path of the file>" CR
//   "PortName" "<port>" CR
//   #ENDDICT CR
//
// The key order is the slot order of the six keys in the framework's hash map (23 slots once all six are
// in); the Printer Processor reads the keys by name. Values are quoted and escaped as in every dictionary text.
class GPPJob {
public:
  // The message kind of a job.
  static constexpr u32 kMessageKind = 145;

  GPPJob(const GString& inUserName, const GPathName& inJobPath, const GString& inPrinterName, const GString& inPortName,
         i32 inCopyCount, const GString& inPrinterID);
  GPPJob(const GPPJob& inOther) = default;
  GPPJob& operator=(const GPPJob& inOther) = default;

  // Replaces outText by the job's dictionary text, every line ending in CR.
  void ToText(GString& outText) const;

private:
  GString mUserName;
  GPathName mJobPath;
  GString mPrinterName;
  GString mPortName;
  i32 mCopyCount;
  GString mPrinterID;
};
