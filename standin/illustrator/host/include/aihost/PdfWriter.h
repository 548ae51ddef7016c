// Writes artboards of a document as a PDF: drawings rendered by Qt's SVG renderer into QPdfWriter, page boxes and
// the document information set with libqpdf, printer marks outside the trim.
#pragma once

#include <string>
#include <vector>

#include "aihost/HostDocument.h"

namespace aihost {

struct PdfMarks {
  bool mTrim = false;          // crop marks at the corners
  bool mRegistration = false;  // registration targets at the middle of each side
  bool mColorBars = false;     // colour patches above the page
  bool mPageInfo = false;      // document, artboard, page number and preset below the page

  bool Any() const { return mTrim || mRegistration || mColorBars || mPageInfo; }
};

struct PdfExportOptions {
  std::vector<int> mPages;  // artboard numbers from 1, in output order
  Bleed mBleed;
  PdfMarks mMarks;
  double mMarkOffset = 6;     // points between the trim and the marks
  double mMarkWeight = 0.25;  // line width of the marks in points
  std::string mPresetName;    // recorded as /PDFPreset in the document information
};

// A rectangle in PDF page space (points, origin at the bottom left of the media box).
struct PdfBox {
  double mLeft = 0;
  double mBottom = 0;
  double mRight = 0;
  double mTop = 0;

  double Width() const { return mRight - mLeft; }
  double Height() const { return mTop - mBottom; }
};

// The boxes of one page. The trim is the artboard; the bleed box grows it by the bleed; the media box grows it by
// the bleed, or, with any mark, on each side by the larger of the bleed and the mark offset plus kMarkLength.
struct PdfPageBoxes {
  PdfBox mMedia;
  PdfBox mBleed;
  PdfBox mTrim;
};

class PdfWriter {
public:
  static constexpr double kMarkLength = 18;

  static PdfPageBoxes Layout(const Artboard& inArtboard, const PdfExportOptions& inOptions);

  // Writes the pages of inOptions to inPath; a file there is replaced only once the whole PDF is written. Needs a
  // QGuiApplication: when no Qt application exists one is made for the call (offscreen when there is no display),
  // a QCoreApplication without GUI throws HostFailure kNotImplementedErr. A page number outside the document
  // throws kBadParameterErr; a PDF that cannot be made or written throws kFileWriteErr with the reason.
  static void Write(const HostDocument& inDocument, const PdfExportOptions& inOptions, const std::string& inPath);
};

}  // namespace aihost
