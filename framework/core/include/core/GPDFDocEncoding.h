// GPDFDocEncoding: the "PDFDocEncoding" single-byte table encoding.
#pragma once

#include "core/GSimpleEncoding.h"

// The PDF document encoding (0x87 decodes to U+00F7 and 0x8A to U+002D, although their glyphs are "fraction"
// and "minus").
// One process-wide object, installed by the framework start and released by its stop.
class GPDFDocEncoding : public GSimpleEncoding {
public:
  GPDFDocEncoding();
  ~GPDFDocEncoding() override;

  // The installed object (no reference added); null before the framework start and after its stop.
  static GEncoding* GetInstance();
  // Adds a reference to inEncoding (when not null), releases the previous object (when not null) and
  // installs inEncoding.
  static void SetInstance(GEncoding* inEncoding);
};
