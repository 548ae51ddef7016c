// The command line of the host program.
#include "HostOptions.h"

#include <cmath>
#include <cstdlib>

#include "aihost/HostFailure.h"

namespace aihost {

namespace {

[[noreturn]] void Refuse(const std::string& inWhat) { throw HostFailure(kBadParameterErr, inWhat); }

}  // namespace

const char* HostUsage() {
  return "usage: aihost [--document FILE] [--run-menu TEXT]... [--presets FOLDER] [--mark-weight PT] [--qt-app]\n"
         "              [--window | --no-window] [--answer-dialogs [--pages RANGE] [--cancel] [--hold-dialog FILE]]\n"
         "              BUNDLE\n";
}

HostOptions ParseHostOptions(int inArgc, const char* const* inArgv) {
  HostOptions options;
  for (int index = 1; index < inArgc; ++index) {
    const std::string argument = inArgv[index];
    const auto value = [&]() -> std::string {
      if (index + 1 >= inArgc)
        Refuse(argument + " needs a value");
      return inArgv[++index];
    };
    if (argument == "--document") {
      options.mDocument = value();
    } else if (argument == "--run-menu") {
      options.mRunMenu.push_back(value());
    } else if (argument == "--presets") {
      options.mPresetFolder = value();
    } else if (argument == "--mark-weight") {
      const std::string text = value();
      char* end = nullptr;
      const double weight = std::strtod(text.c_str(), &end);
      if (text.empty() || *end != '\0' || !std::isfinite(weight) || weight <= 0 || weight > 2)
        Refuse("--mark-weight " + text + " is not a number above 0 and at most 2");
      options.mMarkWeight = weight;
    } else if (argument == "--qt-app") {
      options.mQtApplication = true;
    } else if (argument == "--window") {
      options.mWindow = true;
    } else if (argument == "--no-window") {
      options.mNoWindow = true;
    } else if (argument == "--answer-dialogs") {
      options.mAnswerDialogs = true;
    } else if (argument == "--pages") {
      options.mPages = value();
    } else if (argument == "--cancel") {
      options.mCancel = true;
    } else if (argument == "--hold-dialog") {
      options.mHoldFile = value();
    } else if (argument.rfind("--", 0) == 0) {
      Refuse("unknown option " + argument);
    } else if (!options.mBundle.empty()) {
      Refuse("a second plug-in bundle " + argument);
    } else {
      options.mBundle = argument;
    }
  }
  if (options.mBundle.empty())
    Refuse("no plug-in bundle");
  if (options.mWindow && options.mNoWindow)
    Refuse("--window and --no-window");
  if (!options.mAnswerDialogs) {
    if (!options.mPages.empty())
      Refuse("--pages without --answer-dialogs");
    if (options.mCancel)
      Refuse("--cancel without --answer-dialogs");
    if (!options.mHoldFile.empty())
      Refuse("--hold-dialog without --answer-dialogs");
  }
  return options;
}

}  // namespace aihost
