// GRVXFeatureSet: the export options a host offers.
#include "plugin/GRVXFeatureSet.h"

GRVXFeatureSet::GRVXFeatureSet() {
  for (int id = kIncludeSlugArea; id <= kFilePackage; ++id)
    Insert(id, false);
  Insert(kPageRange, true);
}
