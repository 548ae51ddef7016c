// Tests of the driver program with the Hostfinder bundle: a German run, a picture of the page, the root, windows
// without a display, bad options and steps that fail.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "ProgramRun.h"
#include "support/PaneTest.h"
#include "testing/RowName.h"

namespace {

using installer::testing::Application;

struct ProgramResult {
  // Stays -1 until RunProgram's result is stored.
  int mExit = -1;
  std::string mOut;
};

// Runs the driver program with inArguments, its output into a file of a folder of its own.
class DriverProgramTest : public installer::testing::VolumeTest {
protected:
  // Runs the program in inFolder (empty: this process's folder), for a minute at most.
  ProgramResult Run(const std::vector<std::string>& inArguments, const std::string& inFolder = std::string()) {
    // The same file name on every call, so each Run overwrites the previous transcript.
    const std::string output = mOutput.File("transcript.txt");
    std::vector<std::string> arguments{mProgram};
    arguments.insert(arguments.end(), inArguments.begin(), inArguments.end());
    ProgramResult result;
    // The exit code comes from RunProgram, which stops the program after 60 seconds. The
    // transcript goes to the output file rather than this process's output.
    result.mExit = installer::testing::RunProgram(arguments, output, inFolder, std::chrono::seconds(60));
    std::ifstream in(output);
    // Reads the whole transcript, whatever the exit code, so failures can print it.
    result.mOut.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return result;
  }

  testsupport::TemporaryFolder mOutput{"sendric-driver"};
  // Replaced by a bare name in the PATH test to start the program through PATH.
  std::string mProgram = INSTALLER_DRIVER_PROGRAM;  // as the program is started
};

TEST_F(DriverProgramTest, AGermanRunShowsTheGermanTexts) {
  Bundle("/Applications/Adobe Illustrator 2021/Adobe Illustrator.app");
  // Two installations under the root. Browsing to the first one finds it already listed, and
  // --choose 1 picks the second, named "(1)", which becomes PPATH and the link's target.
  Bundle("/Volumes/Data/Applications/Adobe Illustrator 2021/Adobe Illustrator.app");
  const std::string picture = mOutput.File("page.png");
  // Steps are played in the given order, and the bundle path comes last.
  const ProgramResult result = Run({"--root", mRoot, "--language", "de-DE", "--enter", "--browse",
                                    "/Applications/Adobe Illustrator 2021/Adobe Illustrator.app", "--choose", "1",
                                    "--screenshot", picture, "--forward", hostfinder::testing::kBundlePath});
  ASSERT_EQ(result.mExit, 0) << result.mOut;
  // Each line may appear anywhere in the transcript; their order is not checked.
  for (const char* line : {
           "pane RezediverarAZ2021: \"Illustrator CC 2021 auswählen\"\n",
           "browse button: \"Durchsuchen …\"\n",
           "installer buttons: \"Zurück\", \"Fortfahren\"\n",
           "  [1] \"Illustrator CC 2021 (1)\" (selected)\n",
           "alert \"Warnung\": \"Diese Installation von Illustrator CC 2021 ist bereits in der Liste.\"\n",
           "saved\n",
           "may leave: yes\n",
           "PPATH: \"/Volumes/Data/Applications/Adobe Illustrator 2021\"\n",
           "link /private/tmp/RezediverarAZ2021: -> \"/Volumes/Data/Applications/Adobe Illustrator 2021\"\n",
       })
    EXPECT_NE(result.mOut.find(line), std::string::npos) << line << "in:\n" << result.mOut;
  std::ifstream png(picture, std::ios::binary);
  char signature[8] = {};
  png.read(signature, sizeof signature);
  // The saved picture must start with the eight-byte PNG file signature.
  EXPECT_EQ(std::string(signature, 8), "\x89PNG\r\n\x1a\n");
}

// Started by its bare name, found through PATH, the program still finds its own texts in the bundle it lies in.
TEST_F(DriverProgramTest, StartedThroughPATHItShowsItsOwnTranslatedTexts) {
  const std::string program = mProgram;
  const char* path = std::getenv("PATH");
  const std::string before = path != nullptr ? path : "";
  // The program's folder is put in front of PATH so its bare name resolves to it.
  setenv("PATH", (program.substr(0, program.rfind('/')) + ":" + before).c_str(), 1);
  mProgram = program.substr(program.rfind('/') + 1);
  const ProgramResult result = Run({"--root", mRoot, "--language", "de-DE", hostfinder::testing::kBundlePath});
  // Restored before any assertion can return early, so later tests see the old PATH.
  setenv("PATH", before.c_str(), 1);
  ASSERT_EQ(result.mExit, 0) << result.mOut;
  EXPECT_NE(result.mOut.find("installer buttons: \"Zurück\", \"Fortfahren\"\n"), std::string::npos) << result.mOut;
}

// No bundle is made, so the list is empty: going forward is refused with an alert, and going back
// is then allowed.
TEST_F(DriverProgramTest, AForwardExitWithoutAnInstallationIsRefusedInTheTranscript) {
  const ProgramResult result =
      Run({"--root", mRoot, "--language", "fr", "--enter", "--forward", "--back", hostfinder::testing::kBundlePath});
  ASSERT_EQ(result.mExit, 0) << result.mOut;
  EXPECT_NE(result.mOut.find("installer buttons: \"Revenir\", \"Continuer\"\n"), std::string::npos) << result.mOut;
  EXPECT_NE(result.mOut.find("installations: 0\n"), std::string::npos) << result.mOut;
  // The refusal is written before its alert.
  EXPECT_NE(result.mOut.find("may leave: no\nalert \"Erreur\": "), std::string::npos) << result.mOut;
  // Neither a PPATH value nor a link results from the refused exit.
  EXPECT_NE(result.mOut.find("PPATH: none\nlink /private/tmp/RezediverarAZ2021: none\n"), std::string::npos)
      << result.mOut;
}

TEST_F(DriverProgramTest, ARelativeRootIsReadFromTheCurrentFolder) {
  Bundle("/Applications/Adobe Illustrator 2021/Adobe Illustrator.app");
  // The root is split into its parent folder, where the program runs, and its last name, given as
  // a relative --root.
  const size_t slash = mRoot.rfind('/');
  const ProgramResult result =
      Run({"--root", mRoot.substr(slash + 1), "--enter", "--forward", hostfinder::testing::kBundlePath},
          mRoot.substr(0, slash));
  ASSERT_EQ(result.mExit, 0) << result.mOut;
  for (const std::string& line : {
           "volume root: " + mRoot + "\n",
           std::string("  [0] \"Illustrator CC 2021\" (selected)\n"),
           std::string("link /private/tmp/RezediverarAZ2021: -> \"/Applications/Adobe Illustrator 2021\"\n"),
       })
    EXPECT_NE(result.mOut.find(line), std::string::npos) << line << "in:\n" << result.mOut;
  char text[PATH_MAX];
  // readlink does not terminate the text. A length of -1 gives an empty string, so the comparison
  // fails instead of building a string from a negative size.
  const ssize_t length = readlink(Native("private/tmp/RezediverarAZ2021").c_str(), text, sizeof text);
  // The link target is named as seen inside the root, not as the native path.
  EXPECT_EQ(std::string(text, length > 0 ? static_cast<size_t>(length) : 0), "/Applications/Adobe Illustrator 2021")
      << "the link is made inside the root";
}

// Nobody sees a window on Qt's offscreen platform: the user's window is left out, one the program answers ends.
TEST_F(DriverProgramTest, WithoutADisplayTheUsersWindowIsLeftOutAndAnAnsweredOneEnds) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  Bundle("/Applications/Adobe Illustrator 2021/Adobe Illustrator.app");
  const ProgramResult result =
      Run({"--root", mRoot, "--enter", "--window", "--window-continue", hostfinder::testing::kBundlePath});
  ASSERT_EQ(result.mExit, 0) << result.mOut;
  // The unanswered window is skipped. The answered one continues forward, so the link is still
  // made.
  for (const char* line : {
           "> window\nno display: the window is left out\n",
           "> window, answered with Continue\nwindow: left forward\n",
           "link /private/tmp/RezediverarAZ2021: -> \"/Applications/Adobe Illustrator 2021\"\n",
       })
    EXPECT_NE(result.mOut.find(line), std::string::npos) << line << "in:\n" << result.mOut;
}

struct BadRunRow {
  const char* name;
  std::vector<std::string> arguments;  // "ROOT" and "BUNDLE" stand for the test's root and the bundle
  int exit;
  const char* says;
};

class DriverProgramRows : public DriverProgramTest, public ::testing::WithParamInterface<BadRunRow> {};

TEST_P(DriverProgramRows, RefusesWhatItCannotPlay) {
  // The plain file used by the FileAsRoot and ScreenshotNotSaved rows.
  WriteFile("a-file", "no folder");
  std::vector<std::string> arguments = GetParam().arguments;
  for (std::string& argument : arguments) {
    // Only a prefix is replaced, so "ROOT/missing" becomes mRoot + "/missing".
    if (argument.compare(0, 4, "ROOT") == 0)
      argument = mRoot + argument.substr(4);
    if (argument == "BUNDLE")
      argument = hostfinder::testing::kBundlePath;
  }
  const ProgramResult result = Run(arguments);
  EXPECT_EQ(result.mExit, GetParam().exit) << result.mOut;
  EXPECT_NE(result.mOut.find(GetParam().says), std::string::npos) << result.mOut;
  // No row may get as far as making private under the root.
  EXPECT_FALSE(Exists("private"));
}

// Bad options and roots exit with 2, a folder that is not a bundle exits with 1, and a screenshot
// that cannot be saved exits with 4.
const BadRunRow kBadRunRows[] = {
    {"NoRoot", {"--enter", "BUNDLE"}, 2, "no --root given"},
    {"NoBundle", {"--root", "ROOT", "--enter"}, 2, "no bundle given"},
    {"UnknownOption", {"--root", "ROOT", "--jump", "BUNDLE"}, 2, "unknown option --jump"},
    {"MissingValue", {"--root", "ROOT", "BUNDLE", "--choose"}, 2, "--choose needs a value"},
    {"ChoiceNoNumber", {"--root", "ROOT", "--choose", "x", "BUNDLE"}, 2, "--choose needs an installation number"},
    {"NotABundle", {"--root", "ROOT", "--enter", "ROOT"}, 1, "no CFBundleExecutable or NSPrincipalClass"},
    {"MissingRoot", {"--root", "ROOT/missing", "--enter", "--forward", "BUNDLE"}, 2, "/missing\" does not exist"},
    {"FileAsRoot", {"--root", "ROOT/a-file", "--enter", "--forward", "BUNDLE"}, 2, "/a-file\" is not a folder"},
    // The steps after it are not played: no link is made.
    {"ScreenshotNotSaved",
     {"--root", "ROOT", "--enter", "--screenshot", "ROOT/a-file/page.png", "--forward", "BUNDLE"},
     4,
     "/a-file/page.png\nnot saved\n"},
};

INSTANTIATE_TEST_SUITE_P(Runs, DriverProgramRows, ::testing::ValuesIn(kBadRunRows), testsupport::RowName());

}  // namespace
