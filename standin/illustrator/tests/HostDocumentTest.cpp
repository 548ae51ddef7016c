// Tests of the host's documents: the sample, and files that are refused.
#include "aihost/HostDocument.h"

#include <gtest/gtest.h>

#include "aihost/HostFailure.h"
#include "support/HostTesting.h"
#include "support/TestFolder.h"

namespace aihost {
namespace {

// A minimal valid SVG that the refused documents name as their drawing, so that each refusal comes
// from the document text and not from its drawing.
constexpr char kSquare[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\"/></svg>";

// Loads the sample document and checks every field. The artboards are expected in file order.
// Sizes are compared exactly, so 419.53 must come back as the same double that "419.53" parses to.
TEST(HostDocument, SampleHasThreeArtboardsOfDifferentSizes) {
  const HostDocument document = HostDocument::Load(testing::SampleDocumentPath());
  EXPECT_EQ(document.FileName(), "Sample.aidoc");
  EXPECT_EQ(document.RulerUnits(), 5);
  EXPECT_EQ(document.DocumentBleed(), (Bleed{9, 9, 9, 9}));
  // ASSERT and not EXPECT, because the loop below indexes Artboards() up to the size of expected,
  // and a shorter list would be read past its end.
  ASSERT_EQ(document.Artboards().size(), 3u);
  const std::vector<std::tuple<std::string, double, double>> expected{
      {"Cover", 419.53, 595.28}, {"Poster", 792, 612}, {"Card", 360, 360}};
  for (std::size_t index = 0; index < expected.size(); ++index) {
    const Artboard& artboard = document.Artboards()[index];
    // std::tie turns name, width and height into one tuple, so a mismatch shows all three at once.
    EXPECT_EQ(std::tie(artboard.mName, artboard.mWidth, artboard.mHeight), expected[index]);
    // Only checks that the drawing holds SVG text, not what it draws.
    EXPECT_NE(artboard.mDrawing.find("<svg"), std::string::npos);
  }
}

// One refused file. mName names the test instance, so it must be a valid identifier. mText is the
// whole .aidoc text.
struct BadDocument {
  const char* mName;
  const char* mText;
  const char* mReason;  // a part of the error text
};

class HostDocumentRefuses : public ::testing::TestWithParam<BadDocument> {};

// The rows name their drawings by bare file name, and those are found next to the document. That
// is why both drawings are written into the same folder: square.svg is valid, and broken.svg stops
// inside a tag.
TEST_P(HostDocumentRefuses, WithBadParameterNamingTheFileAndTheReason) {
  const BadDocument& row = GetParam();
  const testing::TestFolder folder;
  folder.Write("square.svg", kSquare);
  folder.Write("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect");
  const std::string path = folder.Write("Doc.aidoc", row.mText);
  try {
    HostDocument::Load(path);
    // Reached only when Load returns normally. An exception other than HostFailure is not caught
    // here, so it fails the test.
    FAIL() << "accepted";
  } catch (const HostFailure& failure) {
    EXPECT_EQ(failure.Code(), kBadParameterErr);
    // The error text must contain both the document's full path and the reason from the row.
    EXPECT_NE(std::string(failure.what()).find(path), std::string::npos) << failure.what();
    EXPECT_NE(std::string(failure.what()).find(row.mReason), std::string::npos) << failure.what();
  }
}

// DOC wraps a body in a valid root (version 1, ruler units 3), and BOARD adds an artboard named A.
// Each row then changes only what it tests. String literal concatenation builds the text at
// compile time.
#define DOC(body) "<aidocument version=\"1\" rulerUnits=\"3\">" body "</aidocument>"
#define BOARD(attributes) "<artboard name=\"A\" " attributes "/>"

INSTANTIATE_TEST_SUITE_P(
    Files, HostDocumentRefuses,
    ::testing::Values(
        BadDocument{"NotXml", "plain text", "no document element"},
        BadDocument{"OtherElement", "<svg/>", "not <aidocument>"},
        BadDocument{"OtherVersion", "<aidocument version=\"2\" rulerUnits=\"1\"/>", "is not 1"},
        BadDocument{"NoRulerUnits", "<aidocument version=\"1\"/>", "rulerUnits is missing"},
        BadDocument{"FractionalRulerUnits", "<aidocument version=\"1\" rulerUnits=\"2.5\"/>", "not a whole number"},
        BadDocument{"NoArtboard", DOC(""), "no artboard"},
        BadDocument{"ZeroWidth", DOC(BOARD("width=\"0\" height=\"5\" drawing=\"square.svg\"")), "no area"},
        BadDocument{"HugeHeight", DOC(BOARD("width=\"5\" height=\"20000\" drawing=\"square.svg\"")), "height"},
        BadDocument{"NotANumber", DOC(BOARD("width=\"wide\" height=\"5\" drawing=\"square.svg\"")), "width"},
        BadDocument{"BleedTooLarge",
                    DOC("<bleed top=\"73\"/>" BOARD("width=\"5\" height=\"5\" drawing=\"square.svg\"")), "top"},
        BadDocument{"NoDrawing", DOC(BOARD("width=\"5\" height=\"5\"")), "names no drawing"},
        BadDocument{"MissingDrawing", DOC(BOARD("width=\"5\" height=\"5\" drawing=\"gone.svg\"")), "gone.svg"},
        BadDocument{"BrokenDrawing", DOC(BOARD("width=\"5\" height=\"5\" drawing=\"broken.svg\"")), "no valid SVG"},
        BadDocument{"UnknownElement", DOC("<layer/>"), "unexpected element <layer>"},
        BadDocument{"CutOff", "<aidocument version=\"1\" rulerUnits=\"1\"><artboard", "line 1"}),
    [](const ::testing::TestParamInfo<BadDocument>& inInfo) { return inInfo.param.mName; });

// Points into an empty folder. A file that does not exist is also refused with kBadParameterErr;
// its error text is not checked.
TEST(HostDocument, MissingFileIsRefused) {
  const testing::TestFolder folder;
  try {
    HostDocument::Load(folder.File("none.aidoc"));
    FAIL() << "accepted";
  } catch (const HostFailure& failure) {
    EXPECT_EQ(failure.Code(), kBadParameterErr);
  }
}

}  // namespace
}  // namespace aihost
