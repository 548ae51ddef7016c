// Tests of the stand-in's job log: the record text, the decoding of job texts and appending to the file.
#include "JobLog.h"

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "core/GException.h"
#include "testing/RowName.h"
#include "testing/TemporaryFolder.h"

namespace {

using namespace ppstandin;

// The job of the user designer for /tmp/Doc.pdf and the Sendricor Proof, as the plug-in writes it.
const std::string kJobText =
    "#BEGINDICT\r\"UserName\" \"designer\"\r\"CopyCount\" \"1\"\r\"PrinterName\" \"Proof\"\r\"PrinterID\" \"\"\r"
    "\"JobPath\" \"/tmp/Doc.pdf\"\r\"PortName\" \"10987\"\r#ENDDICT\r";

// Copies the string's bytes, embedded zeros included, into a GBuffer, so tests can pass payloads
// that are not text.
GBuffer Bytes(const std::string& inText) { return GBuffer(inText.data(), static_cast<i32>(inText.size())); }

TEST(JobLog, RecordOfAJobHoldsItsExactBytesAndItsFields) {
  // Pins the payload length, so the expected "length":139 below stays correct if kJobText is ever
  // edited.
  ASSERT_EQ(kJobText.size(), 139u);
  // The arguments are message number 3, mailbox 1 and sender 4242; the expected line shows
  // kJobKind as kind 145. The bytes are written as lowercase hex, two digits per byte, and the
  // decoded fields follow in the order the job text gives them.
  const std::string record = JobLog::FormatRecord(3, 1, 4242, kJobKind, Bytes(kJobText));
  EXPECT_EQ(record,
            "{\"message\":3,\"mailbox\":1,\"sender\":4242,\"kind\":145,\"length\":139,\"bytes\":\""
            "23424547494e444943540d22557365724e616d6522202264657369676e6572220d22436f7079436f756e742220223122"
            "0d225072696e7465724e616d6522202250726f6f66220d225072696e7465724944222022220d224a6f62506174682220"
            "222f746d702f446f632e706466220d22506f72744e616d652220223130393837220d23454e44444943540d\","
            "\"fields\":[[\"UserName\",\"designer\"],[\"CopyCount\",\"1\"],[\"PrinterName\",\"Proof\"],"
            "[\"PrinterID\",\"\"],[\"JobPath\",\"/tmp/Doc.pdf\"],[\"PortName\",\"10987\"]]}\n");
}

// A record is one line of JSON whatever its values hold: quotes, backslashes and control characters are JSON
// escapes, which every JSON reader takes back exactly.
TEST(JobLog, ValuesAreJSONStringsOnOneLine) {
  // The job text escapes a backslash and two quotes, and its value also holds a raw 0x01 byte and
  // a tab.
  const std::string text = "#BEGINDICT\r\"JobPath\" \"/tmp/CORP\\\\tina/a \\\"b\\\"\x01\tc.pdf\"\r#ENDDICT\r";
  const std::string record = JobLog::FormatRecord(1, 0, 7, kJobKind, Bytes(text));
  // The only newline is the one that ends the record, so a control character in a value cannot
  // split a record across lines.
  EXPECT_EQ(record.find('\n'), record.size() - 1) << record;
  EXPECT_NE(record.find(R"(["JobPath","/tmp/CORP\\tina/a \"b\"\u0001\tc.pdf"])"), std::string::npos) << record;
}

// One payload to log, with the fields and the error line that reading the log back should give.
struct DecodeRow {
  const char* mName;
  u32 mKind;
  std::string mPayload;
  std::vector<std::pair<std::string, std::string>> mFields;
  const char* mError;  // the record's error line, or null
};

class JobLogDecodes : public ::testing::TestWithParam<DecodeRow> {};

TEST_P(JobLogDecodes, FieldsOrNumberedError) {
  const DecodeRow& row = GetParam();
  testsupport::TemporaryFolder folder("ppstandin");
  {
    // The braces destroy the log before ReadLog opens the same file.
    JobLog log(folder.File("jobs.log"));
    log.Write(0, 77, row.mKind, Bytes(row.mPayload));
  }
  const std::vector<ppstandin_test::LogRecord> records = ppstandin_test::ReadLog(folder.File("jobs.log"));
  ASSERT_EQ(records.size(), 1u);
  // Whatever the payload, its bytes are all in the log.
  EXPECT_EQ(records[0].mBytes, row.mPayload);
  EXPECT_EQ(records[0].mKind, row.mKind);
  EXPECT_EQ(records[0].mFields, row.mFields);
  // A null mError means the record must carry an empty error.
  EXPECT_EQ(records[0].mError, row.mError == nullptr ? "" : row.mError);
}

const DecodeRow kDecodeRows[] = {
    {"EscapedQuoteAndLineBreak",
     kJobKind,
     "#BEGINDICT\r\"UserName\" \"a\\\"b\\nc\\\\\"\r#ENDDICT\r",
     {{"UserName", "a\"b\rc\\"}},
     nullptr},
    {"BackslashInAPath",
     kJobKind,
     "#BEGINDICT\r\"JobPath\" \"/tmp/CORP\\\\tina/Proof/Sample.pdf\"\r#ENDDICT\r",
     {{"JobPath", "/tmp/CORP\\tina/Proof/Sample.pdf"}},
     nullptr},
    {"NonASCIIValue",
     kJobKind,
     "#BEGINDICT\r\"PrinterName\" \"Pr\xC3\xBC"
     "fdruck\"\r#ENDDICT\r",
     {{"PrinterName",
       "Pr\xC3\xBC"
       "fdruck"}},
     nullptr},
    {"NotUTF8", kJobKind, "#BEGINDICT\r\"UserName\" \"\xFF\"\r#ENDDICT\r", {}, "2452 Invalid data to decode"},
    {"NoDictionary", kJobKind, "UserName=designer", {}, "2452 Invalid data to decode"},
    {"KeyWithoutValue", kJobKind, "#BEGINDICT\r\"UserName\"\r#ENDDICT\r", {}, "2452 Invalid data to decode"},
    {"EmptyJob", kJobKind, "", {}, "2452 Invalid data to decode"},
    {"OtherKindIsNotDecoded", 7, "#BEGINDICT\r\"UserName\" \"x\"\r#ENDDICT\r", {}, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Rows, JobLogDecodes, ::testing::ValuesIn(kDecodeRows), testsupport::RowName());

// Opening an existing file appends to it instead of truncating it. Each JobLog numbers its own
// records from 1, so the second log's records are 1 and 2 whatever the file already holds. An
// empty payload still gets a record.
TEST(JobLog, AppendsToWhatIsThereAndCountsItsOwnRecords) {
  testsupport::TemporaryFolder folder("ppstandin");
  const std::string path = folder.File("jobs.log");
  {
    JobLog first(path);
    first.Write(0, 1, 7, Bytes("a"));
  }
  JobLog second(path);
  second.Write(1, 2, 7, Bytes("b"));
  second.Write(1, 2, 7, Bytes(""));
  const std::vector<ppstandin_test::LogRecord> records = ppstandin_test::ReadLog(path);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].mBytes, "a");
  EXPECT_EQ(records[1].mNumber, 1u);
  EXPECT_EQ(records[1].mMailbox, 1);
  EXPECT_EQ(records[2].mNumber, 2u);
  EXPECT_EQ(records[2].mBytes, "");
}

// A file in a folder that does not exist fails in the constructor with code 40074, so the FAIL
// line is never reached.
TEST(JobLog, FileThatCannotBeOpenedIsASystemError) {
  try {
    JobLog log("/nonexistent-folder/jobs.log");
    FAIL() << "opened";
  } catch (const GException& e) {
    EXPECT_EQ(e.GetCode(), 40074u);
  }
}

}  // namespace
