// GMacRomanEncoding: the "MacRomanEncoding" single-byte table encoding.
#pragma once

#include "core/GSimpleEncoding.h"

// The Mac OS Roman character set of the Latin glyphs (0xCA a space, 0xDB the currency sign).
// One process-wide object, installed by the framework start and released by its stop.
class GMacRomanEncoding : public GSimpleEncoding {
public:
  GMacRomanEncoding();
  ~GMacRomanEncoding() override;

  // The installed object (no reference added); null before the framework start and after its stop.
  static GEncoding* GetInstance();
  // Adds a reference to inEncoding (when not null), releases the previous object (when not null) and
  // installs inEncoding.
  static void SetInstance(GEncoding* inEncoding);
};
