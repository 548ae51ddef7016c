// GRVXFeatureSet: the export options a host offers.
#pragma once

#include "core/GHashMap.h"

// A map from option id to whether the host offers the option, queried with Get (false for an id not in the map).
// This host offers the page range only. A plain value; one thread.
class GRVXFeatureSet : public GHashMap<int, bool> {
public:
  // The option ids.
  enum Feature : int {
    kIncludeSlugArea = 0,
    kPrintSpreads = 1,
    kBleedMarks = 2,
    kMarkWeight = 3,
    kFilePackage = 4,
    kPageRange = 5,
  };

  // Ids 0 to 4 false, 5 true.
  GRVXFeatureSet();
};
