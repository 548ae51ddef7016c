// The job record and its dictionary text.
#include "pplink/GPPJob.h"

#include "core/GDictText.h"
#include "core/GHashMap.h"

GPPJob::GPPJob(const GString& inUserName, const GPathName& inJobPath, const GString& inPrinterName,
               const GString& inPortName, i32 inCopyCount, const GString& inPrinterID)
    : mUserName(inUserName),
      mJobPath(inJobPath),
      mPrinterName(inPrinterName),
      mPortName(inPortName),
      mCopyCount(inCopyCount),
      mPrinterID(inPrinterID) {}

void GPPJob::ToText(GString& outText) const {
  // Inserted in field order: the Printer Processor's reader and the key order of the text both follow from
  // the map as it stands after these six inserts.
  GHashMap<GBuffer, GString> dict;
  dict.Insert(GBuffer("UserName"), mUserName);
  dict.Insert(GBuffer("JobPath"), mJobPath.GetPOSIXPath());
  dict.Insert(GBuffer("PrinterName"), mPrinterName);
  dict.Insert(GBuffer("PortName"), mPortName);
  dict.Insert(GBuffer("CopyCount"), GString(mCopyCount));
  dict.Insert(GBuffer("PrinterID"), mPrinterID);
  GDictText::WriteToString(dict, outText);
}
