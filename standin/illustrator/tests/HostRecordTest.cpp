// Tests of the record of a run of the host program: a save as the record keeps it.
#include "HostRecord.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "aihost/SaveDocumentAsAction.h"
#include "illustrator/AIActionManagerSuite.h"

namespace aihost {
namespace {

struct SaveCase {
  const char* mName;
  const char* mRange;         // the range the save read
  const char* mRangeProblem;  // what the save found wrong with it
  ASErr mResult;
  const char* mRecorded;  // the save, as compact JSON
};

class HostRecordSaves : public ::testing::TestWithParam<SaveCase> {};

// The record keeps the range a save read and what the save found wrong with it, so that a reader tells a range
// beyond the document's pages from any other failure without reading the failure's text.
TEST_P(HostRecordSaves, WithTheRangeItAskedForAndWhatIsWrongWithIt) {
  PlayedAction play;
  play.mEvent = kSaveDocumentAsEvent;
  play.mRange = GetParam().mRange;
  play.mRangeProblem = GetParam().mRangeProblem;
  play.mResult = GetParam().mResult;
  play.mOutputPath = "/tmp/x.pdf";
  play.mFailure = "it failed";
  HostRecord record;
  record.AddSave(play);
  const QJsonObject written = QJsonDocument::fromJson(QByteArray::fromStdString(record.Text())).object();
  EXPECT_EQ(QJsonDocument(written["saves"].toArray()).toJson(QJsonDocument::Compact).toStdString(),
            GetParam().mRecorded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostRecordSaves,
    ::testing::Values(SaveCase{"AllPages", "", "", kNoErr,
                               R"([{"event":"adobe_saveDocumentAs","path":"/tmp/x.pdf","result":0}])"},
                      SaveCase{"ValidRange", "1,3", "", kNoErr,
                               R"([{"event":"adobe_saveDocumentAs","path":"/tmp/x.pdf","range":"1,3","result":0}])"},
                      SaveCase{"RangeBeyondTheDocument", "2,5-9", "page beyond the last page 3", kBadParameterErr,
                               R"([{"event":"adobe_saveDocumentAs","failure":"it failed","range":"2,5-9",)"
                               R"("rangeProblem":"page beyond the last page 3","result":1346458189}])"}),
    [](const ::testing::TestParamInfo<SaveCase>& inInfo) { return inInfo.param.mName; });

}  // namespace
}  // namespace aihost
