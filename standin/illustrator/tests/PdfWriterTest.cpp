// Tests of the PDF writer on the sample document, checked with qpdf, pdfinfo and pdftoppm.
#include "aihost/PdfWriter.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "aihost/HostFailure.h"
#include "support/HostTesting.h"
#include "support/PdfTools.h"
#include "support/TestFolder.h"

namespace aihost {
namespace {

// Just over 0.01 point, so sizes given to two decimals, such as 419.53, still match.
constexpr double kTolerance = 0.011;

// Checks each edge on its own and labels any failure with inWhat, so the report names the page and
// box.
void ExpectBox(const PdfBox& inActual, const PdfBox& inExpected, const std::string& inWhat) {
  EXPECT_NEAR(inActual.mLeft, inExpected.mLeft, kTolerance) << inWhat;
  EXPECT_NEAR(inActual.mBottom, inExpected.mBottom, kTolerance) << inWhat;
  EXPECT_NEAR(inActual.mRight, inExpected.mRight, kTolerance) << inWhat;
  EXPECT_NEAR(inActual.mTop, inExpected.mTop, kTolerance) << inWhat;
}

std::string ReadFile(const std::string& inPath) {
  std::ifstream file(inPath, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// mFolder is declared before mPdf because mPdf's path is built from it. Each test gets a new
// folder.
class PdfWriterTest : public ::testing::Test {
protected:
  const HostDocument mDocument = HostDocument::Load(testing::SampleDocumentPath());
  const testing::TestFolder mFolder;
  const std::string mPdf = mFolder.File("Sample.pdf");
};

// mMargin is the distance on each side from the trim's edge to the media box's edge.
struct Boxes {
  const char* mName;
  Bleed mBleed;
  bool mMarks;
  double mOffset;
  Bleed mMargin;  // the media box around the trim
};

class PdfWriterBoxes : public PdfWriterTest, public ::testing::WithParamInterface<Boxes> {};

// For each of the three pages, the trim sits at (margin left, margin bottom) in a media box
// anchored at 0,0. The bleed box is the trim grown by the bleed, and the media box reaches margin
// right and margin top past the trim. With bleed {9, 6, 3, 12} and no marks, the trim starts at
// (9, 6) and the bleed box at 0,0.
TEST_P(PdfWriterBoxes, GrowTheTrimByTheBleedAndTheMarks) {
  const Boxes& row = GetParam();
  PdfExportOptions options;
  options.mPages = {1, 2, 3};
  options.mBleed = row.mBleed;
  options.mMarks.mTrim = row.mMarks;
  options.mMarkOffset = row.mOffset;
  PdfWriter::Write(mDocument, options, mPdf);

  std::string report;
  EXPECT_TRUE(testing::QpdfCheck(mPdf, report)) << report;
  const std::vector<testing::PdfInfoPage> pages = testing::PdfInfoBoxes(mPdf);
  ASSERT_EQ(pages.size(), 3u);
  for (std::size_t index = 0; index < pages.size(); ++index) {
    // Page index and artboard index agree because pages 1, 2 and 3 are written in that order.
    const Artboard& artboard = mDocument.Artboards()[index];
    const Bleed& margin = row.mMargin;
    const PdfBox trim{margin.mLeft, margin.mBottom, margin.mLeft + artboard.mWidth, margin.mBottom + artboard.mHeight};
    ExpectBox(pages[index].mTrim, trim, artboard.mName + " trim");
    ExpectBox(pages[index].mBleed,
              {trim.mLeft - row.mBleed.mLeft, trim.mBottom - row.mBleed.mBottom, trim.mRight + row.mBleed.mRight,
               trim.mTop + row.mBleed.mTop},
              artboard.mName + " bleed");
    ExpectBox(pages[index].mMedia, {0, 0, trim.mRight + margin.mRight, trim.mTop + margin.mTop},
              artboard.mName + " media");
  }
}

// With marks on, each side's margin is the larger of the bleed and the mark offset plus 18. With
// offset 6 this gives 24 on every side. With offset 0 and bleed {40, 0, 72, 9}, the bleeds of 40
// and 72 win, and 0 and 9 give way to 18.
INSTANTIATE_TEST_SUITE_P(Options, PdfWriterBoxes,
                         ::testing::Values(Boxes{"NoBleedNoMarks", {}, false, 6, {}},
                                           Boxes{"Bleed", {9, 6, 3, 12}, false, 6, {9, 6, 3, 12}},
                                           Boxes{"MarksBeyondTheBleed", {9, 6, 3, 12}, true, 6, {24, 24, 24, 24}},
                                           Boxes{"BleedBeyondTheMarks", {40, 0, 72, 9}, true, 0, {40, 18, 72, 18}}),
                         [](const ::testing::TestParamInfo<Boxes>& inInfo) { return inInfo.param.mName; });

// Pages {3, 1} come out in the order given, not sorted: the first page has artboard 3's width of
// 360, the second artboard 1's width of 419.53.
TEST_F(PdfWriterTest, WritesTheChosenPagesInOrderWithThePresetRecorded) {
  PdfExportOptions options;
  options.mPages = {3, 1};
  options.mPresetName = "[Vorlund_Sendricor_PDF04711]";
  PdfWriter::Write(mDocument, options, mPdf);
  const std::vector<testing::PdfInfoPage> pages = testing::PdfInfoBoxes(mPdf);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NEAR(pages[0].mTrim.Width(), 360, kTolerance);
  EXPECT_NEAR(pages[1].mTrim.Width(), 419.53, kTolerance);
  const std::map<std::string, std::string> fields = testing::PdfInfoFields(mPdf);
  // The preset name is stored as given, brackets included.
  EXPECT_EQ(fields.at("PDFPreset"), "[Vorlund_Sendricor_PDF04711]");
  EXPECT_EQ(fields.at("Title"), "Sample");
  EXPECT_EQ(fields.at("Creator"), "Stand-in Illustrator host");
}

TEST_F(PdfWriterTest, MarksAppearOutsideTheTrimAndTheDrawingFillsTheBleed) {
  PdfExportOptions options;
  options.mPages = {1};
  options.mBleed = {9, 9, 9, 9};
  options.mMarks = {true, true, true, true};
  options.mMarkOffset = 12;
  options.mMarkWeight = 1;
  PdfWriter::Write(mDocument, options, mPdf);
  // Layout yields the boxes the writer used, so the pixel checks below work from the same
  // coordinates.
  const PdfPageBoxes boxes = PdfWriter::Layout(mDocument.Artboards()[0], options);
  const PdfBox& trim = boxes.mTrim;
  // Bleed 9 is less than 30, so the marks set the margin.
  ASSERT_NEAR(trim.mLeft, 30, kTolerance);  // the marks need offset 12 + 18 outside the trim
  const testing::PageImage page(mPdf, 1, boxes.mMedia.mTop);
  const double length = PdfWriter::kMarkLength;

  // Crop marks: along the trim's edges, from the offset outwards, at each corner.
  EXPECT_TRUE(page.IsDarkNear(trim.mLeft - 12 - length / 2, trim.mTop)) << "top-left horizontal crop mark";
  EXPECT_TRUE(page.IsDarkNear(trim.mRight - 0.5, trim.mBottom - 12 - length / 2)) << "bottom-right vertical crop mark";
  // A point 2.5 inside the 12-point offset, left of the trim and past the 9-point bleed, must be
  // clear of any mark.
  EXPECT_TRUE(page.IsWhite(trim.mLeft - 12 + 2.5, trim.mTop + 2.5)) << "the offset stays clear";
  // A registration target's cross at the middle of the left side.
  const double middle = (trim.mBottom + trim.mTop) / 2;
  EXPECT_TRUE(page.IsDarkNear(trim.mLeft - 12 - length / 2, middle)) << "registration mark";
  // The first colour patch, cyan, above the trim.
  const std::uint32_t cyan = page.RgbAt(trim.mLeft + 9 + 4.5, trim.mTop + 12 + 4.5);
  // Red is the top byte of the packed RGB value and green the middle one. The test expects little
  // red and much green there.
  EXPECT_LT(cyan >> 16, 64u) << std::hex << cyan;
  EXPECT_GT((cyan >> 8) & 0xFF, 160u) << std::hex << cyan;
  // Page information: ink in the line below the trim, right of the crop mark.
  int inked = 0;
  // Counts non-white samples in a band 7 points tall just below the 12-point offset, from 9 to 120
  // points right of the trim's left edge. More than 20 inked samples means text was drawn there.
  for (double x = trim.mLeft + 9; x < trim.mLeft + 120; x += 1) {
    for (double y = trim.mBottom - 12 - 7; y < trim.mBottom - 12; y += 1)
      inked += page.IsWhite(x, y) ? 0 : 1;
  }
  EXPECT_GT(inked, 20) << "page information";

  // The drawing's background (#1f4e79) runs into the bleed; beyond the bleed the page is white.
  EXPECT_EQ(page.RgbAt(trim.mLeft - 4, middle + 40), 0x1F4E79u);
  EXPECT_EQ(page.RgbAt(trim.mLeft + 4, middle + 40), 0x1F4E79u);
  EXPECT_TRUE(page.IsWhite(trim.mLeft - 9 - 3, middle + 40));
}

TEST_F(PdfWriterTest, WithoutMarksNothingLiesOutsideTheBleed) {
  PdfExportOptions options;
  options.mPages = {2};
  options.mBleed = {9, 9, 9, 9};
  PdfWriter::Write(mDocument, options, mPdf);
  // Without marks the margin is only the bleed: a 792 by 612 page grows by 18 each way, and 612 +
  // 18 is the media top.
  const testing::PageImage page(mPdf, 1, 612 + 18);
  EXPECT_EQ(page.Width(), 792 + 18);
  // The corners of the media box are bleed, drawn from the poster's background.
  EXPECT_EQ(page.RgbAt(1, 1), 0xF5E6CCu);
  EXPECT_EQ(page.RgbAt(792 + 16, 612 + 16), 0xF5E6CCu);
}

TEST_F(PdfWriterTest, AFailedWriteLeavesTheFileThatWasThere) {
  // Plants earlier content, which every failed write below must leave intact.
  std::ofstream(mPdf) << "the earlier PDF";
  PdfExportOptions options;
  // Page 4 of a three-page document is refused as a bad parameter, and an empty page list also
  // throws.
  options.mPages = {1, 4};
  try {
    PdfWriter::Write(mDocument, options, mPdf);
    FAIL() << "wrote page 4 of 3";
  } catch (const HostFailure& failure) {
    EXPECT_EQ(failure.Code(), kBadParameterErr);
  }
  options.mPages = {};
  EXPECT_THROW(PdfWriter::Write(mDocument, options, mPdf), HostFailure);
  options.mPages = {1};
  // The path runs through the regular file Sample.pdf, so it cannot be created. The failure is
  // kFileWriteErr, and its message names that path.
  const std::string blocked = mFolder.File("Sample.pdf/inside.pdf");
  try {
    PdfWriter::Write(mDocument, options, blocked);
    FAIL() << "wrote below a file";
  } catch (const HostFailure& failure) {
    EXPECT_EQ(failure.Code(), kFileWriteErr);
    EXPECT_NE(std::string(failure.what()).find(blocked), std::string::npos) << failure.what();
  }
  EXPECT_EQ(ReadFile(mPdf), "the earlier PDF");
  PdfWriter::Write(mDocument, options, mPdf);
  EXPECT_EQ(ReadFile(mPdf).rfind("%PDF-", 0), 0u);
  // The folder holds exactly one entry, so neither the failed writes nor the successful one left
  // another file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mFolder.Path()), {}), 1) << "a partial file is left";
}

}  // namespace
}  // namespace aihost
