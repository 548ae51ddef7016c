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
  std::vector<ParameterEntry> mParameters;  // the keys of the page range
  ASErr mResult;
  const char* mRecorded;  // the save, as compact JSON
};

class HostRecordSaves : public ::testing::TestWithParam<SaveCase> {};

// The range a save asked for is checked against the document, so that a reader tells a range beyond the
// document's pages from any other failure without reading the failure's text.
TEST_P(HostRecordSaves, WithTheRangeItAskedForAndWhatIsWrongWithIt) {
  PlayedAction play;
  play.mEvent = kSaveDocumentAsEvent;
  play.mParameters = GetParam().mParameters;
  play.mResult = GetParam().mResult;
  play.mOutputPath = "/tmp/x.pdf";
  play.mFailure = "it failed";
  HostRecord record;
  record.AddSave(play, 3);
  const QJsonObject written = QJsonDocument::fromJson(QByteArray::fromStdString(record.Text())).object();
  EXPECT_EQ(QJsonDocument(written["saves"].toArray()).toJson(QJsonDocument::Compact).toStdString(),
            GetParam().mRecorded);
}

ParameterEntry Entry(AIActionParamKey inKey, ParameterValue inValue) { return ParameterEntry{inKey, inValue}; }

INSTANTIATE_TEST_SUITE_P(
    Cases, HostRecordSaves,
    ::testing::Values(
        SaveCase{"AllPages",
                 {Entry(kPDFArtboardsKey, ParameterValue::Boolean(true)),
                  Entry(kPDFAllArtboardsKey, ParameterValue::Boolean(true)),
                  Entry(kPDFArtboardRangeKey, ParameterValue::String("7"))},
                 kNoErr,
                 R"([{"event":"adobe_saveDocumentAs","path":"/tmp/x.pdf","result":0}])"},
        SaveCase{"ValidRange",
                 {Entry(kPDFArtboardsKey, ParameterValue::Boolean(true)),
                  Entry(kPDFAllArtboardsKey, ParameterValue::Boolean(false)),
                  Entry(kPDFArtboardRangeKey, ParameterValue::String("1,3"))},
                 kNoErr,
                 R"([{"event":"adobe_saveDocumentAs","path":"/tmp/x.pdf","range":"1,3","result":0}])"},
        SaveCase{"RangeBeyondTheDocument",
                 {Entry(kPDFArtboardsKey, ParameterValue::Boolean(true)),
                  Entry(kPDFAllArtboardsKey, ParameterValue::Boolean(false)),
                  Entry(kPDFArtboardRangeKey, ParameterValue::String("2,5-9"))},
                 kBadParameterErr,
                 R"([{"event":"adobe_saveDocumentAs","failure":"it failed","range":"2,5-9",)"
                 R"("rangeProblem":"page beyond the last page 3","result":1346458189}])"},
        SaveCase{"NoRangeKeys", {}, kNoErr, R"([{"event":"adobe_saveDocumentAs","path":"/tmp/x.pdf","result":0}])"}),
    [](const ::testing::TestParamInfo<SaveCase>& inInfo) { return inInfo.param.mName; });

}  // namespace
}  // namespace aihost
