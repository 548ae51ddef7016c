// Tests of the job record's text: the exact UTF-8 bytes a Printer Processor receives.
#include "pplink/GPPJob.h"

#include <string>

#include <gtest/gtest.h>

#include "core/GUTF8Encoding.h"
#include "testing/RowName.h"

namespace {

struct JobCase {
  const char* mName;
  const char* mUserName;  // UTF-8
  const char* mPath;
  const char* mPrinterName;
  const char* mPortName;
  i32 mCopyCount;
  const char* mPrinterID;
  std::string mText;  // the whole payload
};

// Printing only the row's name keeps googletest's failure messages readable, since the payload
// strings are long.
void PrintTo(const JobCase& inCase, std::ostream* ioStream) { *ioStream << inCase.mName; }

GString Utf8Text(const char* inText) { return GString(inText, GUTF8Encoding::GetInstance(), false); }

class GPPJobText : public ::testing::TestWithParam<JobCase> {};

TEST_P(GPPJobText, IsTheDictionaryInHashOrderWithCRLineEndsInUTF8) {
  const JobCase& c = GetParam();
  // The constructor takes its arguments in a different order from the fields: user, path, printer,
  // port, copy count, then printer ID.
  const GPPJob job(Utf8Text(c.mUserName), GPathName(Utf8Text(c.mPath)), Utf8Text(c.mPrinterName), Utf8Text(c.mPortName),
                   c.mCopyCount, Utf8Text(c.mPrinterID));
  // Starting from a non-empty text shows that ToText replaces the whole string: any leftover
  // "replaced" would break the byte-for-byte comparison.
  GString text("replaced");
  job.ToText(text);
  EXPECT_EQ(text.ToStdString(GUTF8Encoding::GetInstance()), c.mText);
}

// The keys always come out as UserName, CopyCount, PrinterName, PrinterID, JobPath, PortName. A
// "\r\n" and a "\n" each become the two characters \n, and a tab becomes \t.
// "/Users/j/./Proben/../Prüf.pdf" is normalised to "/Users/j/Prüf.pdf". A copy count of -3 is
// written unchanged.
const JobCase kJobs[] = {
    {"ExportOfOneDocument", "designer", "/tmp/Doc.pdf", "Proof", "10987", 1, "",
     "#BEGINDICT\r\"UserName\" \"designer\"\r\"CopyCount\" \"1\"\r\"PrinterName\" \"Proof\"\r\"PrinterID\" \"\"\r"
     "\"JobPath\" \"/tmp/Doc.pdf\"\r\"PortName\" \"10987\"\r#ENDDICT\r"},
    {"QuotesBackslashesAndLineEndsAreEscaped", "a\"b", "/tmp/x\\y.pdf", "one\ntwo\r\nthree", "p\tq", 12, "id",
     "#BEGINDICT\r\"UserName\" \"a\\\"b\"\r\"CopyCount\" \"12\"\r\"PrinterName\" \"one\\ntwo\\nthree\"\r"
     "\"PrinterID\" \"id\"\r\"JobPath\" \"/tmp/x\\\\y.pdf\"\r\"PortName\" \"p\\tq\"\r#ENDDICT\r"},
    {"NonASCIITextIsUTF8AndAPathIsNormalised", "J\xC3\xBCrgen",
     "/Users/j/./Proben/../Pr\xC3\xBC"
     "f.pdf",
     "\xE6\x97\xA5\xE6\x9C\xAC", "10987", -3, "",
     "#BEGINDICT\r\"UserName\" \"J\xC3\xBCrgen\"\r\"CopyCount\" \"-3\"\r\"PrinterName\" \"\xE6\x97\xA5\xE6\x9C\xAC\"\r"
     "\"PrinterID\" \"\"\r\"JobPath\" \"/Users/j/Pr\xC3\xBC"
     "f.pdf\"\r\"PortName\" \"10987\"\r#ENDDICT\r"},
};

INSTANTIATE_TEST_SUITE_P(Jobs, GPPJobText, ::testing::ValuesIn(kJobs), testsupport::RowName());

}  // namespace
