// GMacExpertEncoding: the "MacExpertEncoding" single-byte table encoding.
#pragma once

#include "core/GSimpleEncoding.h"

// The Mac expert character set (small capitals, old-style figures, fractions, superior and inferior figures,
// ligatures), its Unicode values from the glyph list.
// Made after the Unicode encoding object and the glyph tables, whose names its constructor looks up.
// One process-wide object, installed by the framework start and released by its stop.
class GMacExpertEncoding : public GSimpleEncoding {
public:
  GMacExpertEncoding();
  ~GMacExpertEncoding() override;

  // Adds a reference to inEncoding (when not null), releases the previous object (when not null) and
  // installs inEncoding.
  static void SetInstance(GEncoding* inEncoding);
};
