// The export dialog on a real X server (Xvfb, started by ctest through xvfb-run), over the demonstration Sendricor
// of the stand-in Printer Processor: screenshots in English and in German are kept as artefacts of the run.
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include "core/GFileSystem.h"
#include "core/GPathName.h"
#include "core/GSpecialFolderID.h"
#include "core/GString.h"
#include "core/GStringTables.h"
#include "plugin/GCSPUSaveAsVouchwellPDFDialog.h"
#include "plugin/GCSPUTranslators.h"
#include "plugin/GRVXFeatureSet.h"
#include "plugin/GRVXSaveAsAction.h"
#include "plugin/GRVXSaveAsTool.h"
#include "qtui/GQUICollapsibleFrame.h"
#include "support/Screenshot.h"
#include "support/SendricorTest.h"

namespace {

// An action whose host part writes nothing; the dialog is never accepted here.
class IdleSaveAsAction : public GRVXSaveAsAction {
public:
  bool SavePDF(const GRVXSaveAsProperties&, const GPathName&) override { return false; }
  bool SavePackage(const GPathName&) override { return false; }
};

// The demonstration Sendricor, the plug-in's strings folder for the translations, and the user's language from
// LANGUAGE alone.
class GCSPUSaveAsVouchwellPDFDialogOnX11 : public plugintest::SendricorTest {
protected:
  void SetUp() override {
    SendricorTest::SetUp();
    MakeSendricorsOf(SENDRIC_DEMO_SENDRICORS);
    mPreviousFolder = GFileSystem::GetSpecialFolder(kLanguageFolder);
    GFileSystem::SetSpecialFolder(kLanguageFolder, GPathName(SENDRIC_PLUGIN_STRINGS_DIR));
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(name);
      if (value != nullptr)
        mSaved.emplace_back(name, value);
      unsetenv(name);
    }
  }
  void TearDown() override {
    GStringTables::SetCurrentLanguage(GString("enUS"));
    GFileSystem::SetSpecialFolder(kLanguageFolder, mPreviousFolder);
    unsetenv("LANGUAGE");
    for (const auto& [name, value] : mSaved)
      setenv(name.c_str(), value.c_str(), 1);
    SendricorTest::TearDown();
  }

  // Shows the dialog in inLanguage with its options unfolded and keeps its screenshot as
  // test-artefacts/export-dialog-<inFileLanguage>.png; the dialog must show the label inExpectedLabel.
  void Shoot(const char* inLanguage, const char* inFileLanguage, const char* inExpectedLabel) {
    setenv("LANGUAGE", inLanguage, 1);
    GCSPUTranslators translators;
    GRVXFeatureSet features;
    IdleSaveAsAction action;
    GRVXSaveAsTool tool(action, features);
    GCSPUSaveAsVouchwellPDFDialog dialog(GString("Export to Sendricor"), tool);
    dialog.findChild<GQUICollapsibleFrame*>()->SetExpanded(true);
    dialog.show();
    const QImage shot = testsupport::GrabShownWindow(&dialog);
    bool labelShown = false;
    for (QLabel* label : dialog.findChildren<QLabel*>())
      labelShown = labelShown || (label->isVisible() && label->text() == QString::fromUtf8(inExpectedLabel));
    EXPECT_TRUE(labelShown) << inExpectedLabel;
    dialog.hide();
    ASSERT_FALSE(shot.isNull());
    QDir().mkpath(QStringLiteral(PLUGIN_TEST_ARTEFACTS));
    const QString path = QStringLiteral(PLUGIN_TEST_ARTEFACTS "/export-dialog-%1.png").arg(inFileLanguage);
    QFile::remove(path);
    ASSERT_TRUE(shot.save(path));
    EXPECT_TRUE(testsupport::ShowsMoreThanOneColour(shot)) << "the screenshot shows the dialog, not an empty area";
  }

  GPathName mPreviousFolder;
  std::vector<std::pair<std::string, std::string>> mSaved;
};

TEST_F(GCSPUSaveAsVouchwellPDFDialogOnX11, ScreenshotsInEnglishAndGermanAreKept) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under an X server";
  Shoot("en_US", "enUS", "PDF Settings:");
  Shoot("de_DE", "deDE", "PDF-Einstellungen:");
}

}  // namespace
