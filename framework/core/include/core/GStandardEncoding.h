// GStandardEncoding: the "StandardEncoding" single-byte table encoding.
#pragma once

#include "core/GSimpleEncoding.h"

// The PostScript standard encoding, its Unicode values from the glyph list.
// Made after the Unicode encoding object and the glyph tables, whose names its constructor looks up.
// One process-wide object, installed by the framework start and released by its stop.
class GStandardEncoding : public GSimpleEncoding {
public:
  GStandardEncoding();
  ~GStandardEncoding() override;

  // Adds a reference to inEncoding (when not null), releases the previous object (when not null) and
  // installs inEncoding.
  static void SetInstance(GEncoding* inEncoding);
};
