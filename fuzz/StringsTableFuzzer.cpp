// Fuzz target: the Installer stand-in's strings tables of localised texts as a translator may write them. A table
// that reads gives pairs that, written again with the format's escapes, read back the same; one that does not
// read gives no pair at all.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "cocoa/StringsFile.h"

namespace {

std::string Quoted(const std::string& inText) {
  std::string quoted = "\"";
  for (const char c : inText) {
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        quoted += c;
        break;
    }
  }
  return quoted + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  const std::string text(reinterpret_cast<const char*>(inData), inSize);
  std::map<std::string, std::string> table{{"stale", "entry"}};
  if (!cocoa::ParseStringsTable(text, table)) {
    fuzz::Require(table.empty(), "a table that does not read gives no pair");
    return 0;
  }
  std::string written = "/* written again */\n";
  for (const auto& [key, value] : table)
    written += Quoted(key) + " = " + Quoted(value) + ";\n";
  std::map<std::string, std::string> back;
  fuzz::Require(cocoa::ParseStringsTable(written, back), "a table written again reads");
  fuzz::Require(back == table, "a table written again reads back the same");
  return 0;
}
