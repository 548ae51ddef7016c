// What the machine's PDF tools say of a PDF: qpdf --check, pdfinfo's boxes and information, pdftoppm's pixels.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "aihost/PdfWriter.h"

namespace aihost::testing {

// The boxes pdfinfo -box reports for one page.
struct PdfInfoPage {
  PdfBox mMedia;
  PdfBox mBleed;
  PdfBox mTrim;
};

// qpdf --check: true when it finds no error or warning; outReport gets what it printed.
bool QpdfCheck(const std::string& inPdf, std::string& outReport);
// pdfinfo -box for every page.
std::vector<PdfInfoPage> PdfInfoBoxes(const std::string& inPdf);
// pdfinfo -custom: the document information, keys as pdfinfo prints them ("Title", "PDFPreset").
std::map<std::string, std::string> PdfInfoFields(const std::string& inPdf);

// A page rendered by pdftoppm at 72 dots per inch, so one pixel is one point of the media box; inMediaHeight maps
// PDF coordinates (from the bottom) to rows (from the top).
class PageImage {
public:
  PageImage(const std::string& inPdf, int inPage, double inMediaHeight);

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  // The pixel at PDF coordinates (points from the media box's bottom left).
  std::uint32_t RgbAt(double inX, double inY) const;
  // True when a pixel within one point of PDF coordinates is near black (every channel below 96).
  bool IsDarkNear(double inX, double inY) const;
  bool IsWhite(double inX, double inY) const { return RgbAt(inX, inY) == 0xFFFFFF; }

private:
  double mMediaHeight;
  int mWidth = 0;
  int mHeight = 0;
  std::vector<unsigned char> mPixels;
};

}  // namespace aihost::testing
