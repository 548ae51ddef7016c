// A file's whole contents, as the stand-ins read system, bundle and strings files.
#pragma once

#include <string>

namespace standin {

// outText := every byte of the file at inPath, as it is (no line-end translation); false, with outText left as
// it was, when the file cannot be opened.
bool ReadFileText(const std::string& inPath, std::string& outText);

}  // namespace standin
