// Reading strings tables.
#include "cocoa/StringsFile.h"

namespace cocoa {
namespace {

// Reads a strings table from its text by position; it keeps a reference, so the text must outlive
// the reader.
class StringsReader {
public:
  explicit StringsReader(const std::string& inText) : mText(inText) {
    // Three leading bytes equal to that prefix are skipped before any parsing.
    if (mText.compare(0, 3, "\xEF\xBB\xBF") == 0)
      mPos = 3;
  }

  // Skips white space and comments; false at an unclosed comment.
  bool SkipSpace() {
    for (;;) {
      while (mPos < mText.size() && (mText[mPos] == ' ' || mText[mPos] == '\t' || mText[mPos] == '\r' ||
                                     mText[mPos] == '\n' || mText[mPos] == '\f' || mText[mPos] == '\v'))
        ++mPos;
      // A line comment runs to its newline or the end of the text; block comments do not nest.
      if (mText.compare(mPos, 2, "//") == 0) {
        const size_t end = mText.find('\n', mPos);
        mPos = end == std::string::npos ? mText.size() : end + 1;
        continue;
      }
      if (mText.compare(mPos, 2, "/*") == 0) {
        const size_t end = mText.find("*/", mPos + 2);
        if (end == std::string::npos)
          return false;
        mPos = end + 2;
        continue;
      }
      return true;
    }
  }

  bool AtEnd() const { return mPos >= mText.size(); }

  // Skips space and comments first, so tokens may be separated by them; false also when the text
  // has ended.
  bool Take(char inChar) {
    if (!SkipSpace() || mPos >= mText.size() || mText[mPos] != inChar)
      return false;
    ++mPos;
    return true;
  }

  // A quoted string with its escapes decoded.
  bool QuotedString(std::string& outValue) {
    if (!Take('"'))
      return false;
    outValue.clear();
    // No space is skipped inside the quotes; an unclosed string or a backslash at the very end
    // fails.
    while (mPos < mText.size()) {
      const char c = mText[mPos++];
      if (c == '"')
        return true;
      if (c != '\\') {
        outValue += c;
        continue;
      }
      if (mPos >= mText.size())
        return false;
      switch (mText[mPos++]) {
        case '"':
          outValue += '"';
          break;
        case '\\':
          outValue += '\\';
          break;
        case 'n':
          outValue += '\n';
          break;
        case 'r':
          outValue += '\r';
          break;
        case 't':
          outValue += '\t';
          break;
        // Only the five escapes above are known; any other makes the whole table fail.
        default:
          return false;
      }
    }
    return false;
  }

private:
  const std::string& mText;
  size_t mPos = 0;
};

}  // namespace

bool ParseStringsTable(const std::string& inText, std::map<std::string, std::string>& outTable) {
  // Cleared at once and filled only after every entry parsed, so a failure leaves it empty.
  outTable.clear();
  StringsReader reader(inText);
  std::map<std::string, std::string> table;
  for (;;) {
    if (!reader.SkipSpace())
      return false;
    if (reader.AtEnd())
      break;
    std::string key;
    std::string value;
    if (!reader.QuotedString(key) || !reader.Take('=') || !reader.QuotedString(value) || !reader.Take(';'))
      return false;
    // A repeated key keeps its last value.
    table[key] = value;
  }
  outTable = std::move(table);
  return true;
}

}  // namespace cocoa
