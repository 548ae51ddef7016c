// The page range text of the save action.
#include "aihost/PageRange.h"

#include <algorithm>
#include <set>

namespace aihost {

namespace {

// Reads a comma-separated list of page numbers and ranges "a-b", with blanks or tabs allowed
// around each part. For example, "3-1, 5" with 5 pages gives 1, 2, 3, 5.
class RangeParser {
public:
  RangeParser(const std::string& inText, int inPageCount) : mText(inText), mPageCount(inPageCount) {}

  // The set removes duplicates and sorts, so "2,2,1" gives 1, 2. A reversed range is walked from
  // its smaller end. If text is left over after the last item, the parse fails.
  std::vector<int> Parse() {
    std::set<int> pages;
    do {
      const int first = Page();
      int last = first;
      SkipBlanks();
      if (Peek() == '-') {
        ++mAt;
        last = Page();
        SkipBlanks();
      }
      for (int page = std::min(first, last); page <= std::max(first, last); ++page)
        pages.insert(page);
    } while (Take(','));
    if (mAt != mText.size())
      Fail("unexpected character");
    return {pages.begin(), pages.end()};
  }

private:
  // The limit is checked after each digit, so a long number stops at the first digit that takes it
  // past mPageCount and can't overflow. Leading zeros are accepted, so "007" is 7, while "0"
  // fails.
  int Page() {
    SkipBlanks();
    if (Peek() < '0' || Peek() > '9')
      Fail("page number expected");
    long page = 0;
    while (Peek() >= '0' && Peek() <= '9') {
      page = page * 10 + (mText[mAt++] - '0');
      if (page > mPageCount)
        Fail("page beyond the last page " + std::to_string(mPageCount));
    }
    if (page < 1)
      Fail("page 0");
    return static_cast<int>(page);
  }

  // Returns '\0' past the end, which is no digit, blank, '-' or ',', so every loop stops there.
  char Peek() const { return mAt < mText.size() ? mText[mAt] : '\0'; }

  bool Take(char inCharacter) {
    SkipBlanks();
    if (Peek() != inCharacter)
      return false;
    ++mAt;
    return true;
  }

  void SkipBlanks() {
    while (Peek() == ' ' || Peek() == '\t')
      ++mAt;
  }

  // The position reported is 1-based and names the character where reading stopped.
  [[noreturn]] void Fail(const std::string& inWhat) const { throw PageRangeFailure(mText, mAt + 1, inWhat); }

  // This is a reference, so the parser must not outlive the text; ParsePageRange uses it within
  // one call.
  const std::string& mText;
  int mPageCount;
  std::size_t mAt = 0;
};

}  // namespace

PageRangeFailure::PageRangeFailure(const std::string& inText, std::size_t inCharacter, const std::string& inProblem)
    : HostFailure(kBadParameterErr,
                  "page range \"" + inText + "\" at character " + std::to_string(inCharacter) + ": " + inProblem),
      mProblem(inProblem) {}

std::vector<int> ParsePageRange(const std::string& inText, int inPageCount) {
  return RangeParser(inText, inPageCount).Parse();
}

}  // namespace aihost
