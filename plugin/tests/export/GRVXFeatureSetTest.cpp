// Tests of GRVXFeatureSet: this host offers the page range only.
#include "plugin/GRVXFeatureSet.h"

#include <gtest/gtest.h>

#include "testing/RowName.h"

namespace {

// Parameterized test that checks GRVXFeatureSet::Get against a table of feature ids, expecting
// true for the page range alone; testsupport::RowName names each generated case.
struct FeatureRow {
  const char* name;
  int id;
  bool offered;
};

// The last two rows use ids outside the named constants, and those must report false too.
const FeatureRow kFeatureRows[] = {
    {"SlugArea", GRVXFeatureSet::kIncludeSlugArea, false},
    {"Spreads", GRVXFeatureSet::kPrintSpreads, false},
    {"BleedMarks", GRVXFeatureSet::kBleedMarks, false},
    {"MarkWeight", GRVXFeatureSet::kMarkWeight, false},
    {"FilePackage", GRVXFeatureSet::kFilePackage, false},
    {"PageRange", GRVXFeatureSet::kPageRange, true},
    {"UnknownId", 6, false},
    {"NegativeId", -1, false},
};

class GRVXFeatureSetTest : public ::testing::TestWithParam<FeatureRow> {};

TEST_P(GRVXFeatureSetTest, OffersThePageRangeOnly) {
  // Each row checks a default-constructed set.
  const GRVXFeatureSet features;
  EXPECT_EQ(features.Get(GetParam().id), GetParam().offered);
}

INSTANTIATE_TEST_SUITE_P(Rows, GRVXFeatureSetTest, ::testing::ValuesIn(kFeatureRows), testsupport::RowName());

}  // namespace
