// The command line of the host program.
#include "HostOptions.h"

#include <cmath>
#include <cstdlib>

#include "aihost/HostFailure.h"

namespace aihost {

namespace {

// Every refusal throws, so parsing stops at the first problem; [[noreturn]] lets the value lambda
// end with no return after its Refuse call.
[[noreturn]] void Refuse(const std::string& inWhat) { throw HostFailure(kBadParameterErr, inWhat); }

}  // namespace

const char* HostUsage() {
  return "usage: aihost [--document FILE] [--run-menu TEXT]... [--presets FOLDER] [--mark-weight PT] [--qt-app]\n"
         "              [--window | --no-window] [--answer-dialogs [--pages RANGE] [--cancel] [--hold-dialog FILE]]\n"
         "              [--record FILE] BUNDLE\n"
         "       aihost --help\n";
}

// The options described here match what ParseHostOptions accepts, so a new option needs a line
// here and in HostUsage; the exit codes listed are the statuses named in HostRecord's ExitReason.
const char* HostHelp() {
  return "The stand-in Illustrator host: loads the plug-in bundle BUNDLE (<Name>.aip), sends it Startup, opens the\n"
         "document, chooses the menu items, sends Shutdown and reports what was left acquired or allocated.\n"
         "\n"
         "  --document FILE     open FILE (the host's document format) after Startup\n"
         "  --run-menu TEXT     choose the menu item of that text, else of that name (repeatable, in order)\n"
         "  --presets FOLDER    the Adobe PDF settings folder (default under $HOME/Library/Application Support)\n"
         "  --mark-weight PT    the line width of printer marks in points, above 0 and at most 2 (default 0.25)\n"
         "  --qt-app            make the host's own Qt application, with Qt's texts in the user's language\n"
         "  --window            show the window listing the menu (the default with a display and no --run-menu)\n"
         "  --no-window         never show it\n"
         "  --answer-dialogs    answer the plug-in's dialogs and message boxes as a user would\n"
         "  --pages RANGE       with --answer-dialogs: choose the page range RANGE in the dialog before OK\n"
         "  --cancel            with --answer-dialogs: answer the dialog with Cancel\n"
         "  --hold-dialog FILE  with --answer-dialogs: answer the dialog only once FILE exists\n"
         "  --record FILE       at the end, write what happened to FILE as JSON (the document, the dialogs'\n"
         "                      answers, the message boxes, the saves, the errors and the exit)\n"
         "  --help              print this text\n"
         "\n"
         "Exit codes: 0 nothing failed and nothing was left behind; 1 the plug-in failed (a message gave non-zero\n"
         "or threw, or a menu item was missing or disabled); 2 the command line was refused; 3 the bundle or the\n"
         "document could not be loaded; 4 the plug-in left suites acquired or objects allocated; 5 a window of the\n"
         "plug-in could not be answered in time; 6 SIGINT or SIGTERM came; 7 the record could not be written.\n";
}

// A single pass over argv, with the cross-checks made after the loop. Their order does not matter:
// "--pages 1-2 --answer-dialogs BUNDLE" is accepted.
HostOptions ParseHostOptions(int inArgc, const char* const* inArgv) {
  HostOptions options;
  for (int index = 1; index < inArgc; ++index) {
    const std::string argument = inArgv[index];
    // value() consumes the next argument whatever it looks like, so "--document --cancel" takes
    // "--cancel" as the file name; at the last argument it refuses with "X needs a value".
    const auto value = [&]() -> std::string {
      if (index + 1 >= inArgc)
        Refuse(argument + " needs a value");
      return inArgv[++index];
    };
    if (argument == "--document") {
      options.mDocument = value();
    } else if (argument == "--run-menu") {
      // Repeated --run-menu values accumulate in order; repeating any other option keeps its last
      // value.
      options.mRunMenu.push_back(value());
    } else if (argument == "--presets") {
      options.mPresetFolder = value();
    } else if (argument == "--mark-weight") {
      const std::string text = value();
      char* end = nullptr;
      // The whole text must parse. "0.5pt" is refused because end does not reach '\0', "nan" and
      // "inf" are refused by isfinite, "0" and "2.5" are out of range, and "2" is accepted.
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
    } else if (argument == "--record") {
      options.mRecordPath = value();
    } else if (argument == "--help" || argument == "-h") {
      // Everything parsed so far is dropped and nothing after is checked: "aihost --help --bogus"
      // prints help, while "aihost --bogus --help" is refused at --bogus first.
      HostOptions help;
      help.mHelp = true;
      return help;
    } else if (argument.rfind("--", 0) == 0) {
      Refuse("unknown option " + argument);
    } else if (!options.mBundle.empty()) {
      Refuse("a second plug-in bundle " + argument);
    } else {
      options.mBundle = argument;
    }
  }
  // These checks run only when no --help was met, since --help returns from inside the loop.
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
