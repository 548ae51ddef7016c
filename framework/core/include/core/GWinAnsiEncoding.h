// GWinAnsiEncoding: the "WinAnsiEncoding" single-byte table encoding.
#pragma once

#include "core/GSimpleEncoding.h"

// Windows code page 1252 as PDF uses it (the free codes and 0x7F are bullets, 0xA0 a space, 0xAD a hyphen; of the
// control codes only tab, LF and CR).
// One process-wide object, installed by the framework start and released by its stop.
class GWinAnsiEncoding : public GSimpleEncoding {
public:
  GWinAnsiEncoding();
  ~GWinAnsiEncoding() override;

  // The installed object (no reference added); null before the framework start and after its stop.
  static GEncoding* GetInstance();
  // Adds a reference to inEncoding (when not null), releases the previous object (when not null) and
  // installs inEncoding.
  static void SetInstance(GEncoding* inEncoding);
};
