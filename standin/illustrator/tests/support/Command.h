// Runs a program of the machine (the host program, qpdf, pdfinfo, pdftoppm, nm) and keeps what it printed.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace aihost::testing {

struct CommandResult {
  int mExit = -1;  // the exit status, or 128 + the signal that ended it
  std::string mOut;
  std::string mErr;
};

// Runs inArguments[0] with the arguments, the environment of this process plus inEnvironment (NAME, value; an
// empty value removes NAME), and waits for it to end (the test's time limit bounds the wait).
CommandResult RunCommand(const std::vector<std::string>& inArguments,
                         const std::vector<std::pair<std::string, std::string>>& inEnvironment = {});

// The whole content of the file inPath; empty when it cannot be read.
std::string ReadText(const std::string& inPath);

// Runs nm on the shared library inLibrary for the symbols it defines in its dynamic table, each put in
// outSymbols as "<kind> <name>" in nm's order; nm's own result is returned.
CommandResult ListDefinedSymbols(const std::string& inLibrary, std::vector<std::string>& outSymbols);

}  // namespace aihost::testing
