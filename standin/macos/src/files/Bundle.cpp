// Reading text values of a bundle's Info.plist.
#include "standin/Bundle.h"

#include <string>
#include <utility>

#include "standin/FileText.h"

namespace standin {
namespace {

// Decodes the five predefined XML entities; any other '&' stays as it is.
std::string DecodeEntities(const std::string& inText) {
  // Each entity is tried at the current position in this order, and the first whose whole name
  // matches there is replaced by its one character.
  static const std::pair<const char*, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string text;
  // i moves past a whole entity when one is decoded, else by one character, so decoded text is
  // never scanned again: "&amp;lt;" gives "&lt;", not "<".
  for (size_t i = 0; i < inText.size();) {
    bool decoded = false;
    for (const auto& entity : kEntities) {
      std::string name(entity.first);
      if (inText.compare(i, name.size(), name) == 0) {
        text += entity.second;
        i += name.size();
        decoded = true;
        break;
      }
    }
    if (!decoded)
      text += inText[i++];
  }
  return text;
}

}  // namespace

// Looks for the first "<key>inKey</key>" anywhere in the plist text. The value must follow it
// after only whitespace and must be a <string> element, so a key with any other kind of value
// gives false. outValue is set only on success.
bool BundleInfoString(const std::string& inBundlePath, const std::string& inKey, std::string& outValue) {
  std::string plist;
  if (!ReadFileText(inBundlePath + "/Contents/Info.plist", plist))
    return false;
  const std::string key = "<key>" + inKey + "</key>";
  size_t found = plist.find(key);
  if (found == std::string::npos)
    return false;
  size_t value = plist.find_first_not_of(" \t\r\n", found + key.size());
  static const std::string kOpen = "<string>", kClose = "</string>";
  if (value == std::string::npos || plist.compare(value, kOpen.size(), kOpen) != 0)
    return false;
  // The value runs to the first "</string>" after the opening tag; its entities are decoded only
  // after it has been cut out.
  size_t end = plist.find(kClose, value + kOpen.size());
  if (end == std::string::npos)
    return false;
  outValue = DecodeEntities(plist.substr(value + kOpen.size(), end - value - kOpen.size()));
  return true;
}

}  // namespace standin
