// Reading a whole file.
#include "standin/FileText.h"

#include <fstream>
#include <sstream>

namespace standin {

bool ReadFileText(const std::string& inPath, std::string& outText) {
  std::ifstream in(inPath, std::ios::binary);
  if (!in)
    return false;
  std::ostringstream text;
  text << in.rdbuf();
  outText = text.str();
  return true;
}

}  // namespace standin
