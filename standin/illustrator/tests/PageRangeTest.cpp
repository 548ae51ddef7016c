// Tests of page range texts.
#include "aihost/PageRange.h"

#include <gtest/gtest.h>

#include "aihost/HostFailure.h"

namespace aihost {
namespace {

// An empty mPages means the text must be refused.
struct Range {
  const char* mName;
  const char* mText;
  std::vector<int> mPages;  // empty: refused
};

class PageRangeParses : public ::testing::TestWithParam<Range> {};

// Every text is parsed against a document of five pages.
TEST_P(PageRangeParses, AgainstFivePages) {
  const Range& row = GetParam();
  if (row.mPages.empty()) {
    try {
      ParsePageRange(row.mText, 5);
      // Reached only if ParsePageRange returned without throwing.
      FAIL() << "accepted";
    } catch (const HostFailure& failure) {
      EXPECT_EQ(failure.Code(), kBadParameterErr);
      // The failure message must quote the refused text.
      EXPECT_NE(std::string(failure.what()).find(row.mText), std::string::npos);
    }
    return;
  }
  // The result comes back sorted and without duplicates: " 5 , 1 - 2 " gives {1, 2, 5}, "4-2"
  // gives {2, 3, 4}, and "1-3,2-4,3" gives {1, 2, 3, 4}.
  EXPECT_EQ(ParsePageRange(row.mText, 5), row.mPages);
}

// Refused texts include a page past 5, page 0, an empty item between commas, a span with no end,
// letters, a span with two dashes, and a number too large to hold.
INSTANTIATE_TEST_SUITE_P(
    Texts, PageRangeParses,
    ::testing::Values(Range{"OnePage", "2", {2}}, Range{"Span", "1-3", {1, 2, 3}},
                      Range{"ListWithBlanks", " 5 , 1 - 2 ", {1, 2, 5}}, Range{"ReversedSpan", "4-2", {2, 3, 4}},
                      Range{"Overlaps", "1-3,2-4,3", {1, 2, 3, 4}}, Range{"LastPage", "5", {5}}, Range{"Empty", "", {}},
                      Range{"BeyondTheLastPage", "2-6", {}}, Range{"PageZero", "0", {}}, Range{"EmptyItem", "1,,2", {}},
                      Range{"OpenSpan", "3-", {}}, Range{"Letters", "1-a", {}}, Range{"DoubleSpan", "1-2-3", {}},
                      Range{"HugeNumber", "99999999999999999999", {}}),
    [](const ::testing::TestParamInfo<Range>& inInfo) { return inInfo.param.mName; });

}  // namespace
}  // namespace aihost
