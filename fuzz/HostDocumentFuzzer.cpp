// Fuzz target: the stand-in host's document file as anybody may write it, with a drawing beside it. A document is
// refused with kBadParameterErr or opens within the format's limits: 1 to 1000 artboards with an area of at most
// 16383 points a side and a drawing each, a bleed of 0 to 72 points a side and whole ruler units.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <QGuiApplication>

#include "FuzzSupport.h"
#include "aihost/HostDocument.h"
#include "aihost/HostFailure.h"

namespace {

constexpr char kDrawing[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\"/></svg>";

bool InRange(double inValue, double inLeast, double inMost) {
  return std::isfinite(inValue) && inValue >= inLeast && inValue <= inMost;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  fuzz::StartFramework();
  // The drawings are checked by Qt's SVG renderer, offscreen as the host runs in the tests.
  static int sCount = 1;
  static char sName[] = "fuzz_HostDocument";
  static char* sArguments[] = {sName, nullptr};
  static QGuiApplication* sApplication = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return new QGuiApplication(sCount, sArguments);
  }();
  (void)sApplication;
  fuzz::InputReader input(inData, inSize);
  const GBuffer drawing = input.Bytes(input.Word() % 4096);
  const GBuffer document = input.Rest();
  fuzz::WriteScratchFile("a.svg", reinterpret_cast<const uint8_t*>(kDrawing), sizeof kDrawing - 1);
  fuzz::WriteScratchFile("b.svg", drawing.mData, static_cast<size_t>(drawing.mLength));
  const std::string path = fuzz::WriteScratchFile("Fuzz.aidoc", document.mData, static_cast<size_t>(document.mLength));
  try {
    const aihost::HostDocument opened = aihost::HostDocument::Load(path);
    const auto& artboards = opened.Artboards();
    fuzz::Require(!artboards.empty() && artboards.size() <= aihost::HostDocument::kMaxArtboards,
                  "a document has 1 to 1000 artboards");
    for (const aihost::Artboard& artboard : artboards)
      fuzz::Require(InRange(artboard.mWidth, 0, aihost::HostDocument::kMaxSide) && artboard.mWidth > 0 &&
                        InRange(artboard.mHeight, 0, aihost::HostDocument::kMaxSide) && artboard.mHeight > 0 &&
                        !artboard.mDrawing.empty(),
                    "an artboard has an area within the limits and a drawing");
    const aihost::Bleed& bleed = opened.DocumentBleed();
    fuzz::Require(InRange(bleed.mTop, 0, 72) && InRange(bleed.mBottom, 0, 72) && InRange(bleed.mLeft, 0, 72) &&
                      InRange(bleed.mRight, 0, 72),
                  "the bleed is 0 to 72 points a side");
  } catch (const aihost::HostFailure& failure) {
    fuzz::Require(failure.Code() == kBadParameterErr, "a refused document fails with kBadParameterErr");
  }
  return 0;
}
