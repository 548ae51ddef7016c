// The PDF writer: Qt draws the pages, libqpdf sets the boxes and the document information.
#include "aihost/PdfWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "aihost/HostFailure.h"
#include "aihost/OwnQtApplication.h"

namespace aihost {

namespace {

// Written as the PDF's creator by DrawPages.
constexpr char kCreator[] = "Stand-in Illustrator host";
// The side of each colour-bar square, in points. It is also the indent from the trim's left edge
// at which the bars and the page info start.
constexpr double kPatchSide = 9;

// The GUI application that drawing needs: the running one, or one made for the call.
class GuiApplicationScope {
public:
  // With no Qt application running, it makes its own for as long as the scope lives. A running
  // QCoreApplication that is not a GUI application can't draw, so that case throws.
  GuiApplicationScope() {
    QCoreApplication* running = QCoreApplication::instance();
    if (running == nullptr) {
      mOwn = std::make_unique<OwnQtApplication<QGuiApplication>>();
      return;
    }
    if (qobject_cast<QGuiApplication*>(running) == nullptr)
      throw HostFailure(kNotImplementedErr,
                        "drawing a PDF needs a Qt GUI application; the running one is a QCoreApplication");
  }

private:
  std::unique_ptr<OwnQtApplication<QGuiApplication>> mOwn;
};

// A box of PDF space in the painter's space of a page whose media box is inMediaHeight high (y grows downwards).
QRectF PainterRect(const PdfBox& inBox, double inMediaHeight) {
  // For example, with a media height of 100, a box with left 10 and top 90 starts at painter y 10.
  return QRectF(inBox.mLeft, inMediaHeight - inBox.mTop, inBox.Width(), inBox.Height());
}

QPDFObjectHandle Rectangle(const PdfBox& inBox) {
  return QPDFObjectHandle::newFromRectangle(
      QPDFObjectHandle::Rectangle(inBox.mLeft, inBox.mBottom, inBox.mRight, inBox.mTop));
}

void DrawDrawing(QPainter& ioPainter, const Artboard& inArtboard, const Bleed& inBleed, const QRectF& inTrim) {
  // The view box is read from the SVG; when it is empty, the renderer's default size is used
  // instead.
  QSvgRenderer renderer(QByteArray::fromStdString(inArtboard.mDrawing));
  if (!renderer.isValid())
    throw HostFailure(kBadParameterErr, "the drawing of artboard \"" + inArtboard.mName + "\" is no valid SVG");
  QRectF view = renderer.viewBoxF();
  if (view.isEmpty())
    view = QRectF(QPointF(0, 0), renderer.defaultSize());
  // The view box is stretched over the trim; the bleed shows what the drawing has just outside it.
  const double scaleX = view.width() / inTrim.width();
  // These are SVG units per point. For example, a view 200 wide over a 100-point trim gives scaleX
  // 2, so a 9-point left bleed widens the view by 18 units and the target by 9 points, and the
  // drawing's scale is kept.
  const double scaleY = view.height() / inTrim.height();
  renderer.setViewBox(view.adjusted(-inBleed.mLeft * scaleX, -inBleed.mTop * scaleY, inBleed.mRight * scaleX,
                                    inBleed.mBottom * scaleY));
  const QRectF target = inTrim.adjusted(-inBleed.mLeft, -inBleed.mTop, inBleed.mRight, inBleed.mBottom);
  ioPainter.save();
  // The clip keeps the drawing from spilling past the bleed into the marks area.
  ioPainter.setClipRect(target);
  renderer.render(&ioPainter, target);
  ioPainter.restore();
}

// Each of the four corners gets two lines pointing away from the trim. Each line starts inOffset
// from the corner and is kMarkLength long.
void DrawTrimMarks(QPainter& ioPainter, const QRectF& inTrim, double inOffset) {
  const double length = PdfWriter::kMarkLength;
  for (const double x : {inTrim.left(), inTrim.right()}) {
    for (const double y : {inTrim.top(), inTrim.bottom()}) {
      const double outX = x == inTrim.left() ? -1 : 1;
      const double outY = y == inTrim.top() ? -1 : 1;
      ioPainter.drawLine(QPointF(x + outX * inOffset, y), QPointF(x + outX * (inOffset + length), y));
      ioPainter.drawLine(QPointF(x, y + outY * inOffset), QPointF(x, y + outY * (inOffset + length)));
    }
  }
}

// Puts one target at the middle of each side, centred half a mark length beyond the offset. The
// cross reaches 1.5 radii each way, so it sticks out past the circle.
void DrawRegistrationMarks(QPainter& ioPainter, const QRectF& inTrim, double inOffset) {
  const double away = inOffset + PdfWriter::kMarkLength / 2;
  const double radius = PdfWriter::kMarkLength / 4;
  const QPointF centres[] = {{inTrim.center().x(), inTrim.top() - away},
                             {inTrim.center().x(), inTrim.bottom() + away},
                             {inTrim.left() - away, inTrim.center().y()},
                             {inTrim.right() + away, inTrim.center().y()}};
  for (const QPointF& centre : centres) {
    ioPainter.drawEllipse(centre, radius, radius);
    ioPainter.drawLine(centre - QPointF(1.5 * radius, 0), centre + QPointF(1.5 * radius, 0));
    ioPainter.drawLine(centre - QPointF(0, 1.5 * radius), centre + QPointF(0, 1.5 * radius));
  }
}

// The squares run along the top, inOffset above the trim, one kPatchSide apart. Patches that would
// pass end are left out, which keeps them clear of the top registration target.
void DrawColorBars(QPainter& ioPainter, const QRectF& inTrim, double inOffset) {
  const QColor patches[] = {QColor::fromCmykF(1, 0, 0, 0),
                            QColor::fromCmykF(0, 1, 0, 0),
                            QColor::fromCmykF(0, 0, 1, 0),
                            QColor::fromCmykF(0, 0, 0, 1),
                            QColor(255, 0, 0),
                            QColor(0, 255, 0),
                            QColor(0, 0, 255),
                            QColor::fromCmykF(0, 0, 0, 0.75),
                            QColor::fromCmykF(0, 0, 0, 0.5),
                            QColor::fromCmykF(0, 0, 0, 0.25)};
  // From the left crop mark to the top registration target, as many as fit.
  const double end = inTrim.center().x() - PdfWriter::kMarkLength / 2;
  double x = inTrim.left() + kPatchSide;
  for (const QColor& colour : patches) {
    if (x + kPatchSide > end)
      break;
    ioPainter.fillRect(QRectF(x, inTrim.top() - inOffset - kPatchSide, kPatchSide, kPatchSide), colour);
    x += kPatchSide;
  }
}

// The text sits below the trim's bottom-left corner, in 6-point type on one line, and is cut with
// an ellipsis to fit. The width stops short of the bottom registration target; with no room left,
// nothing is drawn.
void DrawPageInfo(QPainter& ioPainter, const QRectF& inTrim, double inOffset, const std::string& inText) {
  QFont font;
  font.setPointSizeF(6);
  ioPainter.setFont(font);
  const double width = inTrim.width() / 2 - kPatchSide - PdfWriter::kMarkLength / 2;
  if (width <= 0)
    return;
  const QString text = QFontMetricsF(font).elidedText(QString::fromStdString(inText), Qt::ElideRight, width);
  ioPainter.drawText(QRectF(inTrim.left() + kPatchSide, inTrim.bottom() + inOffset, width, PdfWriter::kMarkLength),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

// The name of the file that a write to inPath goes through first: hidden, beside inPath, named after it and the
// process and inAttempt, and no longer than a folder entry may be (the start of inPath's name is kept).
std::string TemporaryPath(const std::string& inPath, int inAttempt) {
  constexpr std::size_t kMaxName = 255;
  const std::size_t slash = inPath.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::string suffix = ".part" + std::to_string(getpid()) + "-" + std::to_string(inAttempt);
  // The name can be at most 255 characters: the dot, the kept part and the suffix. For example,
  // "/out/a.pdf" with process 42 and attempt 0 gives "/out/.a.pdf.part42-0".
  const std::size_t kept = std::min(inPath.size() - start, kMaxName - 1 - suffix.size());
  return inPath.substr(0, start) + "." + inPath.substr(start, kept) + suffix;
}

// Writes the bytes to inPath through a new file beside it, renamed over inPath once everything is written.
void WriteReplacing(const std::string& inPath, const unsigned char* inBytes, std::size_t inLength) {
  const auto fail = [&inPath](const std::string& inWhat) {
    throw HostFailure(kFileWriteErr, inPath + ": " + inWhat + ": " + std::strerror(errno));
  };
  std::string temporary;
  int file = -1;
  for (int attempt = 0; file < 0; ++attempt) {
    temporary = TemporaryPath(inPath, attempt);
    // O_EXCL never opens an existing file, and O_NOFOLLOW doesn't follow a link. When the name is
    // already taken, the next attempt number is tried, up to 100 attempts in all.
    file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file < 0 && (errno != EEXIST || attempt == 99))
      fail("cannot be created");
  }
  std::size_t written = 0;
  while (written < inLength) {
    // Loops because write may take only part of the bytes; a write interrupted by a signal is
    // retried.
    const ssize_t count = write(file, inBytes + written, inLength - written);
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0) {
      // errno is saved across close and unlink so that the message reports the write's own error.
      const int error = errno;
      close(file);
      unlink(temporary.c_str());
      errno = error;
      fail("cannot be written");
    }
    written += static_cast<std::size_t>(count);
  }
  // Since the temporary file is in the same folder, rename replaces inPath in one step, and inPath
  // is never left half written. The temporary file is removed when this fails.
  if (close(file) != 0 || rename(temporary.c_str(), inPath.c_str()) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    errno = error;
    fail("cannot be written");
  }
}

std::string PageInfoText(const HostDocument& inDocument, const PdfExportOptions& inOptions, int inPage) {
  // inPage is 1-based. The text reads "file  artboard name  page N of total", and the preset name
  // follows when there is one.
  std::string text = inDocument.FileName() + "  " + inDocument.Artboards()[inPage - 1].mName + "  page " +
                     std::to_string(inPage) + " of " + std::to_string(inDocument.Artboards().size());
  if (!inOptions.mPresetName.empty())
    text += "  " + inOptions.mPresetName;
  return text;
}

// The pages drawn by Qt, each page's media box as Qt's whole-point page size.
QByteArray DrawPages(const HostDocument& inDocument, const PdfExportOptions& inOptions) {
  // At resolution 72, one painter unit is one point.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setResolution(72);
  writer.setCreator(kCreator);
  writer.setTitle(QString::fromStdString(std::filesystem::path(inDocument.Path()).stem().string()));
  QPainter painter;
  for (std::size_t index = 0; index < inOptions.mPages.size(); ++index) {
    const Artboard& artboard = inDocument.Artboards()[inOptions.mPages[index] - 1];
    const PdfPageBoxes boxes = PdfWriter::Layout(artboard, inOptions);
    const double height = boxes.mMedia.Height();
    // Qt only takes whole-point page sizes, so the size is rounded up; SetBoxes later puts in the
    // exact boxes.
    writer.setPageSize(QPageSize(QSizeF(std::ceil(boxes.mMedia.Width()), std::ceil(height)), QPageSize::Point,
                                 QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The painter begins on the first page; every later page is started with newPage.
    if (index == 0 ? !painter.begin(&writer) : !writer.newPage())
      throw HostFailure(kFileWriteErr, inDocument.Path() + ": Qt could not start a PDF page");
    painter.resetTransform();
    // Qt flips y about its own whole-point page height; move the drawing so that the exact media box starts at 0.
    painter.translate(0, writer.pageLayout().fullRectPoints().height() - height);
    const QRectF trim = PainterRect(boxes.mTrim, height);
    DrawDrawing(painter, artboard, inOptions.mBleed, trim);
    // The pen and brush are set after the drawing, so every mark is drawn in black at the mark
    // weight, with no fill.
    painter.setPen(QPen(Qt::black, inOptions.mMarkWeight));
    painter.setBrush(Qt::NoBrush);
    const PdfMarks& marks = inOptions.mMarks;
    if (marks.mTrim)
      DrawTrimMarks(painter, trim, inOptions.mMarkOffset);
    if (marks.mRegistration)
      DrawRegistrationMarks(painter, trim, inOptions.mMarkOffset);
    if (marks.mColorBars)
      DrawColorBars(painter, trim, inOptions.mMarkOffset);
    if (marks.mPageInfo)
      DrawPageInfo(painter, trim, inOptions.mMarkOffset, PageInfoText(inDocument, inOptions, inOptions.mPages[index]));
  }
  painter.end();
  return buffer.data();
}

// Sets every page's media, bleed and trim boxes and records the preset; gives the finished file's bytes.
std::shared_ptr<Buffer> SetBoxes(const HostDocument& inDocument, const PdfExportOptions& inOptions,
                                 const QByteArray& inDrawn) {
  // Reads back the bytes Qt wrote. A page count that differs from the requested pages means the
  // boxes can't be matched to pages, so that case throws.
  QPDF pdf;
  pdf.processMemoryFile(inDocument.FileName().c_str(), inDrawn.constData(), static_cast<std::size_t>(inDrawn.size()));
  std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
  if (pages.size() != inOptions.mPages.size())
    throw HostFailure(kFileWriteErr, inDocument.Path() + ": Qt wrote " + std::to_string(pages.size()) +
                                         " pages instead of " + std::to_string(inOptions.mPages.size()));
  for (std::size_t index = 0; index < pages.size(); ++index) {
    const PdfPageBoxes boxes = PdfWriter::Layout(inDocument.Artboards()[inOptions.mPages[index] - 1], inOptions);
    QPDFObjectHandle page = pages[index].getObjectHandle();
    // The boxes come from Layout again, unrounded, so they replace the whole-point page size Qt
    // wrote.
    page.replaceKey("/MediaBox", Rectangle(boxes.mMedia));
    page.replaceKey("/BleedBox", Rectangle(boxes.mBleed));
    page.replaceKey("/TrimBox", Rectangle(boxes.mTrim));
  }
  QPDFObjectHandle trailer = pdf.getTrailer();
  QPDFObjectHandle info = trailer.getKey("/Info");
  // A trailer without an Info dictionary gets a new one, so the preset name has somewhere to go.
  if (!info.isDictionary()) {
    info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    trailer.replaceKey("/Info", info);
  }
  if (!inOptions.mPresetName.empty())
    info.replaceKey("/PDFPreset", QPDFObjectHandle::newUnicodeString(inOptions.mPresetName));
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  // The file's ID comes from its content, not from a random value.
  writer.setDeterministicID(true);
  writer.write();
  return writer.getBufferSharedPointer();
}

}  // namespace

// The margin on each side is the bleed, or offset plus mark length when any mark is on and that is
// larger, but the bleed box uses only the bleed. For example, a 600 by 800 artboard with a 9-point
// bleed and no marks gives trim (9,9,609,809), and both media and bleed (0,0,618,818).
PdfPageBoxes PdfWriter::Layout(const Artboard& inArtboard, const PdfExportOptions& inOptions) {
  const Bleed& bleed = inOptions.mBleed;
  Bleed margin = bleed;
  if (inOptions.mMarks.Any()) {
    const double marks = inOptions.mMarkOffset + kMarkLength;
    margin = {std::max(bleed.mTop, marks), std::max(bleed.mBottom, marks), std::max(bleed.mLeft, marks),
              std::max(bleed.mRight, marks)};
  }
  PdfPageBoxes boxes;
  boxes.mTrim = {margin.mLeft, margin.mBottom, margin.mLeft + inArtboard.mWidth, margin.mBottom + inArtboard.mHeight};
  boxes.mMedia = {0, 0, boxes.mTrim.mRight + margin.mRight, boxes.mTrim.mTop + margin.mTop};
  boxes.mBleed = {boxes.mTrim.mLeft - bleed.mLeft, boxes.mTrim.mBottom - bleed.mBottom,
                  boxes.mTrim.mRight + bleed.mRight, boxes.mTrim.mTop + bleed.mTop};
  return boxes;
}

void PdfWriter::Write(const HostDocument& inDocument, const PdfExportOptions& inOptions, const std::string& inPath) {
  // Pages are checked before any Qt application is made. They are 1-based, and a repeated page is
  // drawn twice.
  if (inOptions.mPages.empty())
    throw HostFailure(kBadParameterErr, "no page to write");
  const int count = static_cast<int>(inDocument.Artboards().size());
  for (const int page : inOptions.mPages) {
    if (page < 1 || page > count)
      throw HostFailure(kBadParameterErr, "page " + std::to_string(page) + " is not in the document");
  }
  const GuiApplicationScope application;
  const QByteArray drawn = DrawPages(inDocument, inOptions);
  std::shared_ptr<Buffer> finished;
  // HostFailures pass through unchanged, and other library exceptions become kFileWriteErr.
  // Nothing reaches inPath until the last step.
  try {
    finished = SetBoxes(inDocument, inOptions, drawn);
  } catch (const HostFailure&) {
    throw;
  } catch (const std::exception& error) {
    throw HostFailure(kFileWriteErr, inDocument.Path() + ": the PDF's boxes could not be set: " + error.what());
  }
  WriteReplacing(inPath, finished->getBuffer(), finished->getSize());
}

}  // namespace aihost
