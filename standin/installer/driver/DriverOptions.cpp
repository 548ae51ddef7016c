// The driver program's command line.
#include "DriverOptions.h"

#include <cstdlib>
#include <filesystem>

namespace installer {
namespace {

// Builds a step of that kind and text, with every other field at its default.
DriverStep Step(DriverStep::Kind inKind, const std::string& inText = std::string()) {
  DriverStep step;
  step.mKind = inKind;
  step.mText = inText;
  return step;
}

}  // namespace

const char kDriverUsage[] =
    "usage: installerdriver --root FOLDER [--index FOLDER]... [--language LANGUAGE] STEP... BUNDLE\n"
    "  --root FOLDER        the folder that stands for the target volume \"/\" (required; a relative one is read\n"
    "                       from the current folder)\n"
    "  --index FOLDER       a folder (inside the root) of the metadata index; \"/\" when none is given\n"
    "  --language LANGUAGE  the user's preferred language (\"de\", \"fr-CA\", ...)\n"
    "steps, played in order:\n"
    "  --volume PATH        the target volume for the entries after it (\"/\", \"/Volumes/Data\")\n"
    "  --no-volume          no target volume chosen\n"
    "  --enter              show the page, coming forward\n"
    "  --enter-back         show the page, coming back\n"
    "  --choose N           pick installation N in the list\n"
    "  --browse PATH        click Browse and choose PATH in the open panel\n"
    "  --browse-cancel      click Browse and cancel the open panel\n"
    "  --forward            leave the page forward\n"
    "  --back               leave the page back\n"
    "  --window             show the page in a window until it is left or closed (skipped without a display)\n"
    "  --window-continue    show the page in a window and click Continue once it shows (drawn offscreen\n"
    "                       without a display); the window closes when the pane does not let the user go\n"
    "  --window-back        the same with Go Back\n"
    "  --screenshot FILE    show the page in a window and save it from the screen as a PNG file (drawn\n"
    "                       offscreen without a display)\n";

// Options are parsed into a local copy, so outOptions changes only when the whole command line is
// valid. outError is set on each false return.
bool ParseDriverOptions(const std::vector<std::string>& inArguments, DriverOptions& outOptions, std::string& outError) {
  DriverOptions options;
  for (size_t i = 0; i < inArguments.size(); ++i) {
    const std::string& argument = inArguments[i];
    const bool hasValue = i + 1 < inArguments.size();
    // value() moves i past the value it returns, so the loop's ++i lands on the argument after it.
    const auto value = [&]() -> const std::string& { return inArguments[++i]; };
    // Every option that takes a value is checked before dispatch. A trailing "--root" therefore
    // reports "--root needs a value" instead of reading past the end.
    static const char* const kWithValue[] = {"--root",   "--index",  "--language",  "--volume",
                                             "--choose", "--browse", "--screenshot"};
    for (const char* option : kWithValue) {
      if (argument == option && !hasValue) {
        outError = argument + " needs a value";
        return false;
      }
    }
    if (argument == "--root") {
      // A repeated --root or --language keeps the last value, while each --index adds another
      // folder.
      options.mRoot = value();
    } else if (argument == "--index") {
      options.mIndexedFolders.push_back(value());
    } else if (argument == "--language") {
      options.mLanguage = value();
    } else if (argument == "--volume") {
      // Steps keep the order in which they appear on the command line.
      options.mSteps.push_back(Step(DriverStep::kVolume, value()));
    } else if (argument == "--no-volume") {
      DriverStep step = Step(DriverStep::kVolume);
      step.mNoVolume = true;
      options.mSteps.push_back(step);
    } else if (argument == "--enter" || argument == "--enter-back") {
      DriverStep step = Step(DriverStep::kEnter);
      step.mBack = argument == "--enter-back";
      options.mSteps.push_back(step);
    } else if (argument == "--choose") {
      const std::string& number = value();
      char* end = nullptr;
      // The whole text must be a base-10 number from -1 to 100000. For "3x", strtol stops at 'x'
      // and the value is refused; an empty value is refused too.
      const long index = std::strtol(number.c_str(), &end, 10);
      if (number.empty() || *end != '\0' || index < -1 || index > 100000) {
        outError = "--choose needs an installation number, not \"" + number + "\"";
        return false;
      }
      DriverStep step = Step(DriverStep::kChoose);
      step.mIndex = static_cast<int>(index);
      options.mSteps.push_back(step);
    } else if (argument == "--browse") {
      options.mSteps.push_back(Step(DriverStep::kBrowse, value()));
    } else if (argument == "--browse-cancel") {
      DriverStep step = Step(DriverStep::kBrowse);
      step.mCancel = true;
      options.mSteps.push_back(step);
    } else if (argument == "--forward" || argument == "--back") {
      DriverStep step = Step(DriverStep::kExit);
      step.mBack = argument == "--back";
      options.mSteps.push_back(step);
    } else if (argument == "--window" || argument == "--window-continue" || argument == "--window-back") {
      DriverStep step = Step(DriverStep::kWindow);
      // --window-continue and --window-back are answered, and only --window-back goes back.
      step.mAnswered = argument != "--window";
      step.mBack = argument == "--window-back";
      options.mSteps.push_back(step);
    } else if (argument == "--screenshot") {
      options.mSteps.push_back(Step(DriverStep::kScreenshot, value()));
    } else if (!argument.empty() && argument[0] == '-') {
      outError = "unknown option " + argument;
      return false;
    } else if (options.mBundle.empty()) {
      options.mBundle = argument;
    } else {
      outError = "more than one bundle: " + argument;
      return false;
    }
  }
  // A missing root is reported before a missing bundle.
  if (options.mRoot.empty() || options.mBundle.empty()) {
    outError = options.mRoot.empty() ? "no --root given" : "no bundle given";
    return false;
  }
  outOptions = std::move(options);
  return true;
}

bool CheckDriverRoot(const std::string& inRoot, std::string& outError) {
  namespace fs = std::filesystem;
  std::error_code error;
  // fs::status follows symbolic links, so a link to a folder passes. The error_code form reports
  // failures through type none instead of throwing.
  const fs::file_status status = fs::status(inRoot, error);
  if (status.type() == fs::file_type::not_found) {
    outError = "the root \"" + inRoot + "\" does not exist";
    return false;
  }
  // Type none means the status itself could not be read, and error holds the reason.
  if (status.type() == fs::file_type::none) {
    outError = "the root \"" + inRoot + "\" cannot be read: " + error.message();
    return false;
  }
  // Any other existing type, such as a regular file, is refused.
  if (!fs::is_directory(status)) {
    outError = "the root \"" + inRoot + "\" is not a folder";
    return false;
  }
  return true;
}

}  // namespace installer
