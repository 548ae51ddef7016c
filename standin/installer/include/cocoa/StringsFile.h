// The strings table format of localised texts: lines of "key" = "value"; with C comments between them.
#pragma once

#include <map>
#include <string>

namespace cocoa {

// Reads a UTF-8 strings table (a byte-order mark at the start is skipped): quoted keys and values with the
// escapes \" \\ \n \r \t, "=" between them and ";" after each pair; white space, /* */ and // comments between
// the tokens. False, with outTable empty, at the first fault (an unclosed string or comment, a missing "=" or
// ";", an unknown escape): a faulty table gives no texts rather than some of them.
bool ParseStringsTable(const std::string& inText, std::map<std::string, std::string>& outTable);

}  // namespace cocoa
