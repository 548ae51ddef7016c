// The host's documents and their file format.
#include "aihost/HostDocument.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include <QSvgRenderer>
#include <QXmlStreamReader>

#include "aihost/HostFailure.h"

namespace aihost {

namespace {

// The file limits ReadFile enforces: 1 MiB for a document, 64 MiB for each drawing it names.
constexpr qint64 kMaxDocumentBytes = 1 << 20;
constexpr qint64 kMaxDrawingBytes = 64 << 20;

// Reads one document file through a QXmlStreamReader; every problem, including those found while
// reading drawings, leaves through Fail as a HostFailure kBadParameterErr that names the document
// path and the reader's current line.
class DocumentReader {
public:
  explicit DocumentReader(std::string inPath) : mPath(std::move(inPath)) {}

  // Required order: a root <aidocument> with version "1" and a whole rulerUnits, then child
  // elements, each of which is at most one <bleed> or an <artboard>; the document needs at least
  // one artboard.
  HostDocument Read() {
    mReader.addData(ReadFile(mPath, kMaxDocumentBytes));
    if (!mReader.readNextStartElement())
      Fail("no document element");
    if (mReader.name() != QLatin1String("aidocument"))
      Fail("the document element is <" + mReader.name().toString().toStdString() + ">, not <aidocument>");
    if (Text("version") != "1")
      Fail("version \"" + Text("version") + "\" is not 1");
    // The range matches std::int16_t, so the cast in the returned HostDocument cannot overflow;
    // the floor test then rejects values such as "1.5".
    const double units = Number("rulerUnits", -32768, 32767);
    if (units != std::floor(units))
      Fail("rulerUnits=\"" + Text("rulerUnits") + "\" is not a whole number");
    Bleed bleed;
    std::vector<Artboard> artboards;
    bool hadBleed = false;
    while (mReader.readNextStartElement()) {
      // A second <bleed> fails this test and falls through to the unexpected-element branch. A
      // missing side defaults to 0.
      if (mReader.name() == QLatin1String("bleed") && !hadBleed) {
        hadBleed = true;
        bleed.mTop = Number("top", 0, HostDocument::kMaxBleed, 0);
        bleed.mBottom = Number("bottom", 0, HostDocument::kMaxBleed, 0);
        bleed.mLeft = Number("left", 0, HostDocument::kMaxBleed, 0);
        bleed.mRight = Number("right", 0, HostDocument::kMaxBleed, 0);
      } else if (mReader.name() == QLatin1String("artboard")) {
        // The check comes before the push, so exactly kMaxArtboards artboards are accepted and one
        // more fails.
        if (artboards.size() == HostDocument::kMaxArtboards)
          Fail("more than " + std::to_string(HostDocument::kMaxArtboards) + " artboards");
        artboards.push_back(ReadArtboard());
      } else {
        Fail("unexpected element <" + mReader.name().toString().toStdString() + ">");
      }
      // Skips whatever the child holds, nested elements included, so the next readNextStartElement
      // lands on the following sibling.
      mReader.skipCurrentElement();
    }
    // Malformed XML only ends the loop; without this check a broken file would load with whatever
    // was read before the error.
    if (mReader.hasError())
      Fail(mReader.errorString().toStdString());
    if (artboards.empty())
      Fail("no artboard");
    return HostDocument(mPath, std::move(artboards), bleed, static_cast<std::int16_t>(units));
  }

private:
  Artboard ReadArtboard() {
    Artboard artboard;
    artboard.mName = Text("name");
    artboard.mWidth = Number("width", 0, HostDocument::kMaxSide);
    artboard.mHeight = Number("height", 0, HostDocument::kMaxSide);
    // Number accepts 0, so a zero width or height is caught here instead.
    if (artboard.mWidth <= 0 || artboard.mHeight <= 0)
      Fail("artboard \"" + artboard.mName + "\" has no area");
    const std::string drawing = Text("drawing");
    if (drawing.empty())
      Fail("artboard \"" + artboard.mName + "\" names no drawing");
    // The drawing is resolved against the document's folder; an absolute drawing path replaces
    // that folder entirely, as std::filesystem's operator/ does.
    const std::filesystem::path path = std::filesystem::path(mPath).parent_path() / drawing;
    QByteArray svg;
    try {
      svg = ReadFile(path.string(), kMaxDrawingBytes);
    } catch (const HostFailure& failure) {
      // The drawing's own path and reason are kept, prefixed by "the drawing" and the document's
      // path and line.
      Fail(std::string("the drawing ") + failure.what());
    }
    // The SVG is only parsed here to check it; the artboard stores the raw bytes.
    if (!QSvgRenderer(svg).isValid())
      Fail("the drawing " + path.string() + " is no valid SVG");
    artboard.mDrawing = svg.toStdString();
    return artboard;
  }

  // The file's bytes, opened by the bytes of its path (a name need not be UTF-8).
  QByteArray ReadFile(const std::string& inPath, qint64 inLimit) const {
    const auto fail = [&inPath](int inError) {
      throw HostFailure(kBadParameterErr, inPath + ": " + std::strerror(inError));
    };
    const int file = open(inPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
      fail(errno);
    QByteArray bytes;
    char block[65536];
    for (;;) {
      const ssize_t count = read(file, block, sizeof(block));
      // An interrupted read is retried instead of being reported as an error.
      if (count < 0 && errno == EINTR)
        continue;
      if (count < 0) {
        const int error = errno;
        close(file);
        fail(error);
      }
      if (count == 0)
        break;
      // With a 1 MiB limit, a file of exactly 1048576 bytes passes, while one byte more throws
      // before the block is appended.
      if (bytes.size() + count > inLimit) {
        close(file);
        throw HostFailure(kBadParameterErr, inPath + ": larger than " + std::to_string(inLimit) + " bytes");
      }
      bytes.append(block, static_cast<int>(count));
    }
    close(file);
    return bytes;
  }

  std::string Text(const char* inAttribute) const {
    return mReader.attributes().value(QLatin1String(inAttribute)).toString().toStdString();
  }

  // An attribute's number within [inLeast, inMost]; a missing one is inDefault, or an error when there is none.
  double Number(const char* inAttribute, double inLeast, double inMost, double inDefault = NAN) const {
    const QStringRef text = mReader.attributes().value(QLatin1String(inAttribute));
    if (text.isNull()) {
      // A NaN default marks the attribute as required.
      if (std::isnan(inDefault))
        Fail(std::string("attribute ") + inAttribute + " is missing");
      return inDefault;
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < inLeast || value > inMost)
      Fail(std::string("attribute ") + inAttribute + "=\"" + text.toString().toStdString() +
           "\" is not a number from " + QString::number(inLeast).toStdString() + " to " +
           QString::number(inMost).toStdString());
    return value;
  }

  [[noreturn]] void Fail(const std::string& inWhat) const {
    throw HostFailure(kBadParameterErr, mPath + " line " + std::to_string(mReader.lineNumber()) + ": " + inWhat);
  }

  std::string mPath;
  QXmlStreamReader mReader;
};

}  // namespace

HostDocument::HostDocument(std::string inPath, std::vector<Artboard> inArtboards, Bleed inBleed,
                           std::int16_t inRulerUnits)
    : mPath(std::move(inPath)), mArtboards(std::move(inArtboards)), mBleed(inBleed), mRulerUnits(inRulerUnits) {}

// The path is made absolute and normalized so that drawing paths and FileName do not depend on the
// working folder; if that fails, the path is used as given.
HostDocument HostDocument::Load(const std::string& inPath) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(inPath, error).lexically_normal();
  return DocumentReader(error ? inPath : absolute.string()).Read();
}

std::string HostDocument::FileName() const { return std::filesystem::path(mPath).filename().string(); }

}  // namespace aihost
