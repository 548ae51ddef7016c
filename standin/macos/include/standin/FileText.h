// A file's whole contents, as the stand-ins read system, bundle and strings files.
#pragma once

#include <string>

namespace standin {

// outText := every byte of the regular file at inPath, as it is (no line-end translation); false, with outText
// left as it was, when it cannot be opened or read, or is no regular file: a FIFO, a device or a folder is refused
// at once, never waited for or read without end.
bool ReadFileText(const std::string& inPath, std::string& outText);

}  // namespace standin
