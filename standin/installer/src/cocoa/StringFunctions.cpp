// Foundation's string operations over ICU's case folding.
#include "cocoa/StringFunctions.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <limits>

namespace cocoa {
namespace {

// The case-folded UTF-16 form of a UTF-8 text; bad bytes read as U+FFFD.
std::u16string Folded(const std::string& inText) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  // This pass only measures: with no buffer, ICU reports the needed UTF-16 length with an overflow
  // status, which is reset before the real conversion.
  u_strFromUTF8WithSub(nullptr, 0, &length, inText.data(), static_cast<int32_t>(inText.size()), 0xFFFD, nullptr,
                       &status);
  std::u16string units(static_cast<size_t>(length), u'\0');
  status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(units.data()), length, &length, inText.data(),
                       static_cast<int32_t>(inText.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status))
    return std::u16string();
  // Full case folding can turn one unit into up to three, so three units per input unit plus one
  // leave enough room.
  std::u16string folded(units.size() * 3 + 1, u'\0');
  status = U_ZERO_ERROR;
  const int32_t foldedLength =
      u_strFoldCase(reinterpret_cast<UChar*>(folded.data()), static_cast<int32_t>(folded.size()),
                    reinterpret_cast<const UChar*>(units.data()), length, U_FOLD_CASE_DEFAULT, &status);
  if (U_FAILURE(status))
    return std::u16string();
  folded.resize(static_cast<size_t>(foldedLength));
  return folded;
}

}  // namespace

bool CaseInsensitiveEqual(const std::string& inLeft, const std::string& inRight) {
  // Equal bytes short-circuit; otherwise both sides are folded and compared unit by unit.
  return inLeft == inRight || Folded(inLeft) == Folded(inRight);
}

bool CaseInsensitiveContains(const std::string& inText, const std::string& inPart) {
  // An empty part is never contained, unlike std::string::find, which finds it at 0.
  if (inPart.empty())
    return false;
  return Folded(inText).find(Folded(inPart)) != std::u16string::npos;
}

int64_t IntegerValue(const std::string& inText) {
  size_t i = inText.find_first_not_of(" \t\r\n\f\v");
  if (i == std::string::npos)
    return 0;
  bool negative = false;
  if (inText[i] == '+' || inText[i] == '-') {
    negative = inText[i] == '-';
    ++i;
  }
  int64_t value = 0;
  for (; i < inText.size() && inText[i] >= '0' && inText[i] <= '9'; ++i) {
    const int digit = inText[i] - '0';
    // Checked before multiplying: once value*10+digit would pass the int64 maximum, the result
    // saturates, so "99999999999999999999" gives the maximum and "-99999999999999999999" the
    // minimum.
    if (value > (std::numeric_limits<int64_t>::max() - digit) / 10)
      return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    value = value * 10 + digit;
  }
  // Parsing stops at the first non-digit, so "12ab" gives 12 and "abc" gives 0.
  return negative ? -value : value;
}

std::string StringByDeletingLastPathComponent(const std::string& inPath) {
  // Trailing slashes are ignored: "/a/b/" finds b at 3, its slash at 2 and the parent's end at 1,
  // giving "/a".
  size_t end = inPath.find_last_not_of('/');
  if (end == std::string::npos)
    return inPath.empty() ? std::string() : "/";
  const size_t slash = inPath.rfind('/', end);
  // A single name such as "a" has no parent text.
  if (slash == std::string::npos)
    return std::string();
  const size_t parentEnd = inPath.find_last_not_of('/', slash);
  // The slash was at the start, as in "/a", so the parent is the root.
  if (parentEnd == std::string::npos)
    return "/";
  return inPath.substr(0, parentEnd + 1);
}

std::string StringByReplacingOccurrences(const std::string& inText, const std::string& inTarget,
                                         const std::string& inReplacement) {
  if (inTarget.empty())
    return inText;
  std::string result;
  size_t start = 0;
  // Matches are found left to right without overlap: replacing "aa" in "aaa" with "b" gives "ba".
  for (size_t found = inText.find(inTarget); found != std::string::npos; found = inText.find(inTarget, start)) {
    result.append(inText, start, found - start);
    result += inReplacement;
    start = found + inTarget.size();
  }
  result.append(inText, start, std::string::npos);
  return result;
}

}  // namespace cocoa
