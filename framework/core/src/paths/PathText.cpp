// Splitting, joining and normalising path texts in UTF-8.
#include "PathText.h"

#include <algorithm>

namespace PathText {

std::vector<std::string_view> Split(std::string_view inText, char inSeparator, bool inKeepEmpty) {
  std::vector<std::string_view> parts;
  size_t begin = 0;
  for (;;) {
    size_t end = inText.find(inSeparator, begin);
    std::string_view part = inText.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
    if (inKeepEmpty || !part.empty())
      parts.push_back(part);
    if (end == std::string_view::npos)
      return parts;
    begin = end + 1;
  }
}

std::string Join(const std::vector<std::string_view>& inParts, char inSeparator) {
  std::string text;
  size_t size = inParts.size();
  for (std::string_view part : inParts)
    size += part.size();
  text.reserve(size);
  for (size_t i = 0; i < inParts.size(); ++i) {
    if (i != 0)
      text += inSeparator;
    text += inParts[i];
  }
  return text;
}

int CountUnits(std::string_view inText) {
  int units = 0;
  for (char byte : inText)
    units += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return units;
}

void ReplaceByte(std::string& ioText, char inOld, char inNew) {
  std::replace(ioText.begin(), ioText.end(), inOld, inNew);
}

bool Normalise(std::string_view inText, std::string& outText) {
  if (inText.empty())
    return false;
  // Walking the elements with a stack is the same as removing in place: an element ".." takes the one before
  // it away unless that one is ".." or empty (the root, or a "//"); "." elements go.
  std::vector<std::string_view> parts = Split(inText, '/', true);
  const size_t count = parts.size();
  const bool absolute = count >= 2 && parts[0].empty();
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    std::string_view part = parts[i];
    if (part == ".." && kept >= 1 && parts[kept - 1] != ".." && !parts[kept - 1].empty())
      --kept;
    else if (part != ".")
      parts[kept++] = part;
  }
  parts.resize(kept);
  // One trailing empty element goes, except from the root path "/" itself.
  if (kept >= 2 && parts.back().empty() && !(kept == 2 && parts[0].empty()))
    parts.pop_back();
  if (parts.size() == count)
    return false;
  // An absolute path whose elements all collapsed is the root, never the empty (relative) path.
  if (absolute && parts.size() == 1 && parts[0].empty()) {
    outText = "/";
    return true;
  }
  outText = Join(parts, '/');
  return true;
}

}  // namespace PathText
