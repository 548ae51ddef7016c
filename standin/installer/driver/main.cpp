// The driver program: plays the Installer's part for a pane bundle (see DriverOptions.cpp for its options).
#include <iostream>
#include <string>
#include <vector>

#include "DriverOptions.h"
#include "DriverSession.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  installer::DriverOptions options;
  std::string error;
  // A bad option prints its error and then the usage text; a bad root below prints only the error,
  // though both exit with kDriverBadOptions.
  if (!installer::ParseDriverOptions(arguments, options, error)) {
    std::cerr << "installerdriver: " << error << "\n" << installer::kDriverUsage;
    return installer::kDriverBadOptions;
  }
  if (!installer::CheckDriverRoot(options.mRoot, error)) {
    std::cerr << "installerdriver: " << error << "\n";
    return installer::kDriverBadOptions;
  }
  // The session's result is the exit status, and output goes to standard output.
  try {
    return installer::RunDriverSession(options, std::cout);
  } catch (const std::exception& inError) {
    std::cerr << "installerdriver: " << inError.what() << "\n";
    return installer::kDriverNoPane;
  }
}
