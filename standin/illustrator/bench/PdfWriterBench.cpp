// Writing the sample document's three artboards as a PDF: the host's writer (Qt draws into memory, libqpdf reads
// that and sets the boxes, the file is replaced whole) against QPdfWriter alone drawing the same SVGs onto pages of
// the same sizes into memory and writing the file once. The "page" counter is the time per page.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>

#include <benchmark/benchmark.h>

#include "aihost/HostDocument.h"
#include "aihost/OwnQtApplication.h"
#include "aihost/PdfWriter.h"
#include "testing/BenchMain.h"

namespace {

// The application is made first in SetUp and dropped last in TearDown, so it exists for the
// document and for all drawing.
struct BenchState {
  std::unique_ptr<aihost::OwnQtApplication<QGuiApplication>> mApplication;
  std::optional<aihost::HostDocument> mDocument;
  std::string mFolder;
};
BenchState gState;

// Pages are 1-based artboard numbers; the bleed comes from the document, so both variants lay out
// the same boxes.
aihost::PdfExportOptions SampleOptions() {
  aihost::PdfExportOptions options;
  options.mPages = {1, 2, 3};
  options.mBleed = gState.mDocument->DocumentBleed();
  return options;
}

// Three pages per iteration, and an inverted rate gives seconds per page; e.g. 10 iterations in
// 0.6 s make 30 pages, 0.02 s each.
void SetPageCounter(benchmark::State& ioState) {
  ioState.counters["page"] = benchmark::Counter(static_cast<double>(ioState.iterations()) * 3,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ThreePagePdfHost(benchmark::State& ioState) {
  const aihost::PdfExportOptions options = SampleOptions();
  const std::string path = gState.mFolder + "/host.pdf";
  for (auto _ : ioState)
    aihost::PdfWriter::Write(*gState.mDocument, options, path);
  SetPageCounter(ioState);
}

void ThreePagePdfQPdfWriter(benchmark::State& ioState) {
  const aihost::PdfExportOptions options = SampleOptions();
  const QString path = QString::fromStdString(gState.mFolder + "/qpdfwriter.pdf");
  for (auto _ : ioState) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dpi one painter unit is one point, the unit of the layout's boxes.
    writer.setResolution(72);
    QPainter painter;
    for (std::size_t index = 0; index < options.mPages.size(); ++index) {
      const aihost::Artboard& artboard = gState.mDocument->Artboards()[options.mPages[index] - 1];
      const aihost::PdfPageBoxes boxes = aihost::PdfWriter::Layout(artboard, options);
      // Sizes are rounded up to whole points; ExactMatch keeps the size from snapping to a
      // standard paper size.
      writer.setPageSize(QPageSize(QSizeF(std::ceil(boxes.mMedia.Width()), std::ceil(boxes.mMedia.Height())),
                                   QPageSize::Point, QString(), QPageSize::ExactMatch));
      writer.setPageMargins(QMarginsF(0, 0, 0, 0));
      // The painter is begun only after the first page's size is set, because begin starts that
      // page; later pages get their size set before newPage.
      if (index == 0)
        painter.begin(&writer);
      else
        writer.newPage();
      QSvgRenderer renderer(QByteArray::fromStdString(artboard.mDrawing));
      // The boxes measure y upward from the page bottom and the painter downward from the top, so
      // media top minus trim top is the trim's distance from the page top.
      renderer.render(
          &painter, QRectF(boxes.mTrim.mLeft, boxes.mMedia.mTop - boxes.mTrim.mTop, artboard.mWidth, artboard.mHeight));
    }
    // Ending the painter finishes the PDF in the buffer; the file is then written once, as the
    // host writer also does.
    painter.end();
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(buffer.data());
  }
  SetPageCounter(ioState);
}

bool SetUp() {
  gState.mApplication = std::make_unique<aihost::OwnQtApplication<QGuiApplication>>();
  gState.mDocument = aihost::HostDocument::Load(AIHOST_SAMPLE_DOCUMENT);
  // mkdtemp replaces the XXXXXX in place, hence folder.data(); on failure nothing is registered
  // and false is given.
  std::string folder = (std::filesystem::temp_directory_path() / "aihost-bench-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr)
    return false;
  gState.mFolder = folder;
  benchmark::RegisterBenchmark("ThreePagePdf/host", &ThreePagePdfHost)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ThreePagePdf/qpdfwriter", &ThreePagePdfQPdfWriter)->Unit(benchmark::kMillisecond);
  return true;
}

void TearDown() {
  std::error_code error;
  // The error_code overload keeps a failed removal from throwing during teardown.
  std::filesystem::remove_all(gState.mFolder, error);
  gState.mDocument.reset();
  gState.mApplication.reset();
}

}  // namespace

const BenchProgram kBenchProgram{"host", &SetUp, &TearDown};
