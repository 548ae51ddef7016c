// The machine's PDF tools, as tests use them.
#include "PdfTools.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Command.h"
#include "TestFolder.h"

namespace aihost::testing {

// Passing needs all three: exit status 0, qpdf's no-error sentence, and no "WARNING" in either
// stream.
bool QpdfCheck(const std::string& inPdf, std::string& outReport) {
  const CommandResult result = RunCommand({QPDF_TOOL, "--check", inPdf});
  outReport = result.mOut + result.mErr;
  return result.mExit == 0 && outReport.find("No syntax or stream encoding errors") != std::string::npos &&
         outReport.find("WARNING") == std::string::npos;
}

std::vector<PdfInfoPage> PdfInfoBoxes(const std::string& inPdf) {
  // Pages 1 to 1000 are requested so that pdfinfo prints box lines for every page up to 1000, not
  // only the first.
  const CommandResult result = RunCommand({PDFINFO_TOOL, "-box", "-f", "1", "-l", "1000", inPdf});
  if (result.mExit != 0)
    throw std::runtime_error("pdfinfo failed: " + result.mErr);
  std::vector<PdfInfoPage> pages;
  std::istringstream lines(result.mOut);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word, kind;
    std::size_t page = 0;
    PdfBox box;
    // Only lines of the form "Page N Kind: left bottom right top" are kept, for example "Page 1
    // MediaBox: 0 0 612 792". A "size:" line fails at its "x" and is skipped.
    if (!(words >> word) || word != "Page" ||
        !(words >> page >> kind >> box.mLeft >> box.mBottom >> box.mRight >> box.mTop))
      continue;
    // Page numbers start at 1, so the vector grows to the highest page seen and page N is element
    // N-1. Box kinds other than these three are parsed and then dropped.
    if (pages.size() < page)
      pages.resize(page);
    if (kind == "MediaBox:")
      pages[page - 1].mMedia = box;
    else if (kind == "BleedBox:")
      pages[page - 1].mBleed = box;
    else if (kind == "TrimBox:")
      pages[page - 1].mTrim = box;
  }
  return pages;
}

std::map<std::string, std::string> PdfInfoFields(const std::string& inPdf) {
  const CommandResult result = RunCommand({PDFINFO_TOOL, "-custom", inPdf});
  std::map<std::string, std::string> fields;
  std::istringstream lines(result.mOut);
  std::string line;
  while (std::getline(lines, line)) {
    // Lines are split at the first colon only, so a value that holds colons stays whole: "Title:
    // Sample" maps "Title" to "Sample". The exit status is not read, so a failed run yields only
    // the lines it printed.
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos)
      continue;
    const std::size_t value = line.find_first_not_of(' ', colon + 1);
    fields[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
  }
  return fields;
}

// At 72 dpi one pixel is one point, and -singlefile writes the page to "page.ppm" without a page
// number in the name.
PageImage::PageImage(const std::string& inPdf, int inPage, double inMediaHeight) : mMediaHeight(inMediaHeight) {
  const TestFolder folder;
  const std::string page = std::to_string(inPage);
  const CommandResult result =
      RunCommand({PDFTOPPM_TOOL, "-r", "72", "-f", page, "-l", page, "-singlefile", inPdf, folder.File("page")});
  if (result.mExit != 0)
    throw std::runtime_error("pdftoppm failed: " + result.mErr);
  std::ifstream file(folder.File("page.ppm"), std::ios::binary);
  std::string magic;
  int maximum = 0;
  file >> magic >> mWidth >> mHeight >> maximum;
  // Skips the single whitespace byte that ends the header, so the read below starts at the first
  // pixel.
  file.get();
  if (magic != "P6" || maximum != 255)
    throw std::runtime_error("pdftoppm wrote no 8-bit P6 image");
  // Each pixel is three bytes, and rows run from the top of the page.
  mPixels.resize(static_cast<std::size_t>(mWidth) * mHeight * 3);
  file.read(reinterpret_cast<char*>(mPixels.data()), static_cast<std::streamsize>(mPixels.size()));
}

std::uint32_t PageImage::RgbAt(double inX, double inY) const {
  const int x = static_cast<int>(std::floor(inX));
  // Rows count from the top, so y is flipped: with a media height of 792, inY 10.5 gives row
  // floor(781.5) = 781.
  const int y = static_cast<int>(std::floor(mMediaHeight - inY));
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
    throw std::out_of_range("pixel outside the page");
  const unsigned char* pixel = &mPixels[(static_cast<std::size_t>(y) * mWidth + x) * 3];
  // Packs red, green and blue as 0xRRGGBB, so white is 0xFFFFFF.
  return (static_cast<std::uint32_t>(pixel[0]) << 16) | (pixel[1] << 8) | pixel[2];
}

bool PageImage::IsDarkNear(double inX, double inY) const {
  // Looks at the 3 by 3 pixels around the point, where dark means every channel is below 96. Near
  // the page edge, a neighbour outside the page makes RgbAt throw out_of_range.
  for (double dx = -1; dx <= 1; ++dx) {
    for (double dy = -1; dy <= 1; ++dy) {
      const std::uint32_t rgb = RgbAt(inX + dx, inY + dy);
      if (((rgb >> 16) & 0xFF) < 96 && ((rgb >> 8) & 0xFF) < 96 && (rgb & 0xFF) < 96)
        return true;
    }
  }
  return false;
}

}  // namespace aihost::testing
