// The stand-in Illustrator host program: loads a plug-in bundle and plays Illustrator's part for it.
#include <exception>
#include <iostream>

#include "HostInterrupt.h"
#include "HostOptions.h"
#include "HostSession.h"
#include "aihost/HostFailure.h"
#include "illustrator/AIError.h"

// Usage errors give kExitUsage with the usage text, help gives kExitClean, and any exception
// escaping the session is reported as kHostInternalErr with kExitPluginFailed.
int main(int argc, char** argv) {
  aihost::HostOptions options;
  try {
    options = aihost::ParseHostOptions(argc, argv);
  } catch (const aihost::HostFailure& failure) {
    std::cerr << "aihost: error " << ai::Error::CodeText(failure.Code()) << ": " << failure.what() << "\n"
              << aihost::HostUsage();
    return aihost::kExitUsage;
  }
  if (options.mHelp) {
    std::cout << aihost::HostUsage() << "\n" << aihost::HostHelp();
    return aihost::kExitClean;
  }
  // Called only after parsing and help, so only a real run catches interrupts.
  aihost::CatchInterrupts();
  try {
    return aihost::RunHostSession(options, std::cout, std::cerr);
  } catch (const std::exception& failure) {
    std::cerr << "aihost: error " << ai::Error::CodeText(kHostInternalErr) << ": " << failure.what() << "\n";
    return aihost::kExitPluginFailed;
  }
}
