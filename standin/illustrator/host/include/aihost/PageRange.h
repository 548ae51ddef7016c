// The page range text of the save action.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "aihost/HostFailure.h"

namespace aihost {

// A range text that ParsePageRange refuses: a HostFailure kBadParameterErr naming the text and the character
// (counted from 1) at which it goes wrong, and saying what is wrong there.
class PageRangeFailure : public HostFailure {
public:
  PageRangeFailure(const std::string& inText, std::size_t inCharacter, const std::string& inProblem);

  // What is wrong, such as "page beyond the last page 3".
  const std::string& Problem() const noexcept { return mProblem; }

private:
  std::string mProblem;
};

// The pages of a range text such as "1-3, 5" for a document of inPageCount pages: items separated by commas, each
// a page number or two joined by '-' (either order), blanks allowed around numbers; the result is ascending,
// each page once. An empty text, an empty item, a page outside 1..inPageCount or anything else throws
// PageRangeFailure.
std::vector<int> ParsePageRange(const std::string& inText, int inPageCount);

}  // namespace aihost
