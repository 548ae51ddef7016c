// Tests of the driver program with the Hostfinder bundle: a German run, a picture of the page, bad options.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ProgramRun.h"
#include "support/PaneTest.h"
#include "testing/RowName.h"

namespace {

using installer::testing::Application;

struct ProgramResult {
  int mExit = -1;
  std::string mOut;
};

// Runs the driver program with inArguments, its output into a file of a folder of its own.
class DriverProgramTest : public installer::testing::VolumeTest {
protected:
  ProgramResult Run(const std::vector<std::string>& inArguments) {
    const std::string output = mOutput.File("transcript.txt");
    std::vector<std::string> arguments{INSTALLER_DRIVER_PROGRAM};
    arguments.insert(arguments.end(), inArguments.begin(), inArguments.end());
    ProgramResult result;
    result.mExit = installer::testing::RunProgram(arguments, output);
    std::ifstream in(output);
    result.mOut.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return result;
  }

  testsupport::TemporaryFolder mOutput{"sendric-driver"};
};

TEST_F(DriverProgramTest, AGermanRunShowsTheGermanTexts) {
  Bundle("/Applications/Adobe Illustrator 2021/Adobe Illustrator.app");
  Bundle("/Volumes/Data/Applications/Adobe Illustrator 2021/Adobe Illustrator.app");
  const std::string picture = mOutput.File("page.png");
  const ProgramResult result = Run({"--root", mRoot, "--language", "de-DE", "--enter", "--browse",
                                    "/Applications/Adobe Illustrator 2021/Adobe Illustrator.app", "--choose", "1",
                                    "--screenshot", picture, "--forward", hostfinder::testing::kBundlePath});
  ASSERT_EQ(result.mExit, 0) << result.mOut;
  for (const char* line : {
           "pane RezediverarAZ2021: \"Illustrator CC 2021 auswählen\"\n",
           "browse button: \"Durchsuchen …\"\n",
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
  EXPECT_EQ(std::string(signature, 8), "\x89PNG\r\n\x1a\n");
}

TEST_F(DriverProgramTest, AForwardExitWithoutAnInstallationIsRefusedInTheTranscript) {
  const ProgramResult result =
      Run({"--root", mRoot, "--language", "fr", "--enter", "--forward", "--back", hostfinder::testing::kBundlePath});
  ASSERT_EQ(result.mExit, 0) << result.mOut;
  EXPECT_NE(result.mOut.find("installations: 0\n"), std::string::npos) << result.mOut;
  EXPECT_NE(result.mOut.find("may leave: no\nalert \"Erreur\": "), std::string::npos) << result.mOut;
  EXPECT_NE(result.mOut.find("PPATH: none\nlink /private/tmp/RezediverarAZ2021: none\n"), std::string::npos)
      << result.mOut;
}

struct BadRunRow {
  const char* name;
  std::vector<std::string> arguments;  // "ROOT" and "BUNDLE" stand for the test's root and the bundle
  int exit;
  const char* says;
};

class DriverProgramRows : public DriverProgramTest, public ::testing::WithParamInterface<BadRunRow> {};

TEST_P(DriverProgramRows, RefusesWhatItCannotPlay) {
  std::vector<std::string> arguments = GetParam().arguments;
  for (std::string& argument : arguments) {
    if (argument == "ROOT")
      argument = mRoot;
    if (argument == "BUNDLE")
      argument = hostfinder::testing::kBundlePath;
  }
  const ProgramResult result = Run(arguments);
  EXPECT_EQ(result.mExit, GetParam().exit) << result.mOut;
  EXPECT_NE(result.mOut.find(GetParam().says), std::string::npos) << result.mOut;
  EXPECT_FALSE(Exists("private"));
}

const BadRunRow kBadRunRows[] = {
    {"NoRoot", {"--enter", "BUNDLE"}, 2, "no --root given"},
    {"NoBundle", {"--root", "ROOT", "--enter"}, 2, "no bundle given"},
    {"UnknownOption", {"--root", "ROOT", "--jump", "BUNDLE"}, 2, "unknown option --jump"},
    {"MissingValue", {"--root", "ROOT", "BUNDLE", "--choose"}, 2, "--choose needs a value"},
    {"ChoiceNoNumber", {"--root", "ROOT", "--choose", "x", "BUNDLE"}, 2, "--choose needs an installation number"},
    {"NotABundle", {"--root", "ROOT", "--enter", "ROOT"}, 1, "no CFBundleExecutable or NSPrincipalClass"},
};

INSTANTIATE_TEST_SUITE_P(Runs, DriverProgramRows, ::testing::ValuesIn(kBadRunRows), testsupport::RowName());

}  // namespace
