// GDictBufferReader: the preferences text reader for maps keyed by section name bytes.
#pragma once

#include "core/GDictListReader.h"

// A GDictListReader with GBuffer section keys and the markers "#BEGINPREFS" and "#ENDPREFS".
template <class K, class V>
class GDictBufferReader : public GDictListReader<GBuffer, K, V> {
public:
  explicit GDictBufferReader(typename GDictListReader<GBuffer, K, V>::Target& ioTarget)
      : GDictListReader<GBuffer, K, V>(ioTarget, GString("#BEGINPREFS"), GString("#ENDPREFS")) {}
};
