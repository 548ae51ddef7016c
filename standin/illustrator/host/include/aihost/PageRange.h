// The page range text of the save action.
#pragma once

#include <string>
#include <vector>

namespace aihost {

// The pages of a range text such as "1-3, 5" for a document of inPageCount pages: items separated by commas, each
// a page number or two joined by '-' (either order), blanks allowed around numbers; the result is ascending,
// each page once. An empty text, an empty item, a page outside 1..inPageCount or anything else throws
// HostFailure kBadParameterErr naming the text.
std::vector<int> ParsePageRange(const std::string& inText, int inPageCount);

}  // namespace aihost
