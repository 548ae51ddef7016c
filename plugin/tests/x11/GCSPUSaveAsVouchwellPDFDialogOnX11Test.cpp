// The export dialog on a real X server (Xvfb, started by ctest through xvfb-run), over the demonstration Sendricor
// of the stand-in Printer Processor, with Qt's own translation installed as the host installs it: screenshots in
// English and in German, as the dialog opens, with its options unfolded and with Alt held, are kept as artefacts of
// the run.
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include "aihost/QtTranslation.h"
#include "core/GFileSystem.h"
#include "core/GPathName.h"
#include "core/GSpecialFolderID.h"
#include "core/GString.h"
#include "core/GStringTables.h"
#include "core/GUnits.h"
#include "plugin/GCSPUSaveAsVouchwellPDFDialog.h"
#include "plugin/GCSPUTranslators.h"
#include "plugin/GRVXFeatureSet.h"
#include "plugin/GRVXSaveAsAction.h"
#include "plugin/GRVXSaveAsTool.h"
#include "qtui/GQUICollapsibleFrame.h"
#include "support/ModalDriver.h"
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

  // Shows the dialog in inLanguage (Qt's own texts too) and keeps its screenshots as
  // test-artefacts/export-dialog-<inFileLanguage>.png (as it opens), export-dialog-options-<inFileLanguage>.png
  // (its options unfolded) and export-dialog-alt-<inFileLanguage>.png (Alt held as well); the dialog must show the
  // label inExpectedLabel and the Cancel button inExpectedCancel, and keep its width while Alt is held.
  void Shoot(const char* inLanguage, const char* inFileLanguage, const char* inExpectedLabel,
             const char* inExpectedCancel) {
    setenv("LANGUAGE", inLanguage, 1);
    // Millimetres show the lengths with the most characters of the demonstration Sendricor's values.
    GUnits::SetCurrentUnit(GUnits::kMillimeter);
    const std::unique_ptr<QTranslator> qtTexts = aihost::InstallQtTranslation(QLocale(QString::fromLatin1(inLanguage)));
    GCSPUTranslators translators;
    GRVXFeatureSet features;
    IdleSaveAsAction action;
    GRVXSaveAsTool tool(action, features);
    GCSPUSaveAsVouchwellPDFDialog dialog(GString("Export to Sendricor"), tool);
    dialog.show();
    Keep(dialog, QStringLiteral("export-dialog-%1.png").arg(inFileLanguage));
    dialog.findChild<GQUICollapsibleFrame*>()->SetExpanded(true);
    Keep(dialog, QStringLiteral("export-dialog-options-%1.png").arg(inFileLanguage));
    const int width = dialog.width();
    QTest::keyPress(&dialog, Qt::Key_Alt);
    Keep(dialog, QStringLiteral("export-dialog-alt-%1.png").arg(inFileLanguage));
    EXPECT_EQ(dialog.width(), width) << "holding Alt keeps the width";
    QTest::keyRelease(&dialog, Qt::Key_Alt);
    bool labelShown = false;
    for (QLabel* label : dialog.findChildren<QLabel*>())
      labelShown = labelShown || (label->isVisible() && label->text() == QString::fromUtf8(inExpectedLabel));
    EXPECT_TRUE(labelShown) << inExpectedLabel;
    EXPECT_EQ(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text().toStdString(),
              inExpectedCancel);
    dialog.hide();
  }

  // Lets the dialog's layout settle, grabs the dialog from the screen and keeps the picture as inName.
  static void Keep(QWidget& inDialog, const QString& inName) {
    testsupport::SettleLayouts();
    const QImage shot = testsupport::GrabShownWindow(&inDialog);
    ASSERT_FALSE(shot.isNull()) << inName.toStdString();
    QDir().mkpath(QStringLiteral(PLUGIN_TEST_ARTEFACTS));
    const QString path = QStringLiteral(PLUGIN_TEST_ARTEFACTS "/") + inName;
    QFile::remove(path);
    ASSERT_TRUE(shot.save(path)) << path.toStdString();
    EXPECT_TRUE(testsupport::ShowsMoreThanOneColour(shot)) << "the screenshot shows the dialog, not an empty area";
  }

  GPathName mPreviousFolder;
  std::vector<std::pair<std::string, std::string>> mSaved;
};

TEST_F(GCSPUSaveAsVouchwellPDFDialogOnX11, ScreenshotsInEnglishAndGermanAreKept) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under an X server";
  Shoot("en_US", "enUS", "PDF Settings:", "Cancel");
  Shoot("de_DE", "deDE", "PDF-Einstellungen:", "Abbrechen");
}

}  // namespace
