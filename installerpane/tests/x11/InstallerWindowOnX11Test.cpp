// The driver program's window with the Hostfinder pane on a real X server: the program ends after Continue and
// after Go Back with the outcome printed, also when the pane refuses to let the user go; the window's pictures, in
// English and German, are kept as the test's artefacts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QImage>

#include "ProgramRun.h"
#include "VolumeTest.h"
#include "testing/RowName.h"

namespace {

struct WindowRow {
  const char* name;
  bool installed;        // an installation in the volume's "/Applications"
  const char* language;  // the user's language
  const char* answer;    // the window step
  const char* picture;   // the artefact's file name (none: no picture)
  std::vector<const char*> lines;
};

const WindowRow kWindowRows[] = {
    {"ContinueLinksTheInstallation",
     true,
     "en",
     "--window-continue",
     "installer-pane-window.png",
     {"installer buttons: \"Go Back\", \"Continue\"\n", "> window, answered with Continue\nwindow: left forward\n",
      "PPATH: \"/Applications/Adobe Illustrator 2021\"\n",
      "link /private/tmp/RezediverarAZ2021: -> \"/Applications/Adobe Illustrator 2021\"\n"}},
    {"GermanContinue",
     true,
     "de",
     "--window-continue",
     "installer-pane-window-de.png",
     {"installer buttons: \"Zurück\", \"Fortfahren\"\n", "window: left forward\n",
      "link /private/tmp/RezediverarAZ2021: -> \"/Applications/Adobe Illustrator 2021\"\n"}},
    {"GoBackStoresThePPATHWithoutALink",
     true,
     "en",
     "--window-back",
     nullptr,
     {"> window, answered with Go Back\nwindow: left back\n", "PPATH: \"/Applications/Adobe Illustrator 2021\"\n",
      "link /private/tmp/RezediverarAZ2021: none\n"}},
    {"ARefusedContinueClosesTheWindow",
     false,
     "en",
     "--window-continue",
     nullptr,
     {"window: closed without leaving the page\n",
      "alert \"Error\": ", "PPATH: none\nlink /private/tmp/RezediverarAZ2021: none\n"}},
};

// Whether inImage has a pixel of another colour than its first: it shows a window, not an empty area.
bool ShowsMoreThanOneColour(const QImage& inImage) {
  for (int y = 0; y < inImage.height(); y += 2)
    for (int x = 0; x < inImage.width(); x += 2)
      if (inImage.pixel(x, y) != inImage.pixel(0, 0))
        return true;
  return false;
}

class InstallerWindowRows : public installer::testing::VolumeTest, public ::testing::WithParamInterface<WindowRow> {};

TEST_P(InstallerWindowRows, TheProgramEndsWithTheWindowAndPrintsTheOutcome) {
  const WindowRow& row = GetParam();
  if (row.installed)
    Bundle("/Applications/Adobe Illustrator 2021/Adobe Illustrator.app");
  std::filesystem::create_directories(INSTALLERPANE_TEST_ARTEFACTS);
  const std::string picture =
      row.picture != nullptr ? std::string(INSTALLERPANE_TEST_ARTEFACTS "/") + row.picture : std::string();
  std::vector<std::string> arguments{INSTALLER_DRIVER_PROGRAM, "--root", mRoot, "--language", row.language, "--enter"};
  if (!picture.empty())
    arguments.insert(arguments.end(), {"--screenshot", picture});
  arguments.insert(arguments.end(), {row.answer, HOSTFINDER_BUNDLE});
  const std::string transcript = Native("transcript.txt");
  const int exit = installer::testing::RunProgram(arguments, transcript, std::string(), std::chrono::seconds(60));
  std::ifstream in(transcript);
  const std::string out{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_EQ(exit, 0) << (exit == installer::testing::kProgramTimedOut ? "the program did not end\n" : "") << out;
  for (const char* line : row.lines)
    EXPECT_NE(out.find(line), std::string::npos) << line << "in:\n" << out;
  if (picture.empty())
    return;
  EXPECT_NE(out.find("saved\n"), std::string::npos) << out;
  const QImage image(QString::fromStdString(picture));
  ASSERT_FALSE(image.isNull()) << picture;
  EXPECT_GE(image.width(), 300);
  EXPECT_TRUE(ShowsMoreThanOneColour(image)) << picture;
}

INSTANTIATE_TEST_SUITE_P(Answers, InstallerWindowRows, ::testing::ValuesIn(kWindowRows), testsupport::RowName());

}  // namespace
