// A document of the stand-in host: its artboards, each an SVG drawing with its size, its bleed and ruler units.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace aihost {

// Lengths in points (1/72 inch).
struct Bleed {
  double mTop = 0;
  double mBottom = 0;
  double mLeft = 0;
  double mRight = 0;

  bool operator==(const Bleed& inOther) const {
    return mTop == inOther.mTop && mBottom == inOther.mBottom && mLeft == inOther.mLeft && mRight == inOther.mRight;
  }
};

// One artboard: its size in points and the SVG drawing that fills it (its view box is stretched over the
// artboard; what the drawing has outside its view box shows in the bleed).
struct Artboard {
  std::string mName;
  double mWidth = 0;
  double mHeight = 0;
  std::string mDrawing;  // the SVG text
};

// The host's own document format, one UTF-8 XML file:
//
//   <aidocument version="1" rulerUnits="5">                 rulerUnits: the code AIDocumentSuite reports
//     <bleed top="9" bottom="9" left="9" right="9"/>        optional; points, 0 to 72 each (default 0)
//     <artboard name="Cover" width="419.53" height="595.28" drawing="cover.svg"/>
//     ...                                                   1 to 1000 artboards, pages 1, 2, ... in this order
//   </aidocument>
//
// width and height are points, above 0 and at most 16383; drawing names an SVG file relative to the document's
// folder (or absolute). The drawings are read when the document is opened.
class HostDocument {
public:
  static constexpr double kMaxBleed = 72;
  static constexpr double kMaxSide = 16383;
  static constexpr std::size_t kMaxArtboards = 1000;

  HostDocument(std::string inPath, std::vector<Artboard> inArtboards, Bleed inBleed, std::int16_t inRulerUnits);

  // Opens a document file. A file that cannot be read, is not of this format, or names a value out of range or a
  // drawing that cannot be read or is no valid SVG throws HostFailure kBadParameterErr with the file, the line and
  // what is wrong.
  static HostDocument Load(const std::string& inPath);

  // The document's file as an absolute path.
  const std::string& Path() const { return mPath; }
  // The file name without its folder ("Sample.aidoc").
  std::string FileName() const;
  const std::vector<Artboard>& Artboards() const { return mArtboards; }
  const Bleed& DocumentBleed() const { return mBleed; }
  std::int16_t RulerUnits() const { return mRulerUnits; }
  void SetRulerUnits(std::int16_t inCode) { mRulerUnits = inCode; }

private:
  std::string mPath;
  std::vector<Artboard> mArtboards;
  Bleed mBleed;
  std::int16_t mRulerUnits;
};

}  // namespace aihost
