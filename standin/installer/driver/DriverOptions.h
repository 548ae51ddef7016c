// The command line of the driver program: the volume root, the index, the language, the steps of the page flow
// and the pane bundle.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace installer {

// One step of the page flow, in the order given.
struct DriverStep {
  enum Kind {
    kVolume,      // the target volume of the entries after it (mText; none with mNoVolume)
    kEnter,       // the page is shown, coming forward (mBack: coming back)
    kChoose,      // the user picks installation mIndex
    kBrowse,      // Browse, and the open panel chooses mText (mCancel: the user cancels)
    kExit,        // the user leaves the page forward (mBack: back)
    kWindow,      // the page in a window until it is left or closed (mAnswered: the program clicks Continue, or
                  // Go Back with mBack)
    kScreenshot,  // the page drawn into the PNG file mText
  };
  Kind mKind = kEnter;
  std::string mText;
  int mIndex = 0;
  bool mBack = false;
  bool mCancel = false;
  bool mNoVolume = false;
  bool mAnswered = false;
};

struct DriverOptions {
  std::string mRoot;                         // the folder that stands for "/" (relative: from the current folder)
  std::vector<std::string> mIndexedFolders;  // the metadata index's folders (none given: "/")
  std::optional<std::string> mLanguage;      // the user's preferred language
  std::vector<DriverStep> mSteps;
  std::string mBundle;
};

// The usage text.
extern const char kDriverUsage[];

// Reads the arguments after the program's name; false with outError naming the fault when they are not valid
// (an unknown option, a missing value, a step number that is no number, no root or no bundle).
bool ParseDriverOptions(const std::vector<std::string>& inArguments, DriverOptions& outOptions, std::string& outError);

// Whether inRoot (a relative one read from the current folder) is a folder to take as the volume's root; false
// with outError naming the fault when it does not exist or is not a folder (a link to a folder is one).
bool CheckDriverRoot(const std::string& inRoot, std::string& outError);

}  // namespace installer
