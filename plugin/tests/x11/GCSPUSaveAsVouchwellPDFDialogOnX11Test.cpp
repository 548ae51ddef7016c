// The export dialog and the messages of the export's failures on a real X server (Xvfb, started by ctest through
// xvfb-run), over the demonstration Sendricor of the stand-in Printer Processor, with Qt's own translation
// installed as the host installs it: screenshots in each of the plug-in's nine languages, of the dialog as it
// opens, with its options unfolded and with Alt held, and of every message box, are kept as artefacts of the run,
// and the Japanese and Chinese texts are drawn with glyphs of their own.
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include "aihost/QtTranslation.h"
#include "core/GFileSystem.h"
#include "core/GPathName.h"
#include "core/GSpecialFolderID.h"
#include "core/GString.h"
#include "core/GStringID.h"
#include "core/GStringTables.h"
#include "core/GUnits.h"
#include "module/GCSPUBuiltInStrings.h"
#include "plugin/GCSPUSaveAsVouchwellPDFDialog.h"
#include "plugin/GCSPUStringIDs.h"
#include "plugin/GCSPUTranslators.h"
#include "plugin/GCSPUUserMessage.h"
#include "plugin/GRVXFeatureSet.h"
#include "plugin/GRVXSaveAsAction.h"
#include "plugin/GRVXSaveAsTool.h"
#include "qtui/GQUICollapsibleFrame.h"
#include "support/ModalDriver.h"
#include "support/Screenshot.h"
#include "support/SendricorTest.h"
#include "testing/RowName.h"

namespace {

using namespace GCSPUStringID;

// One of the plug-in's languages: LANGUAGE as a user sets it, the code in the screenshots' names, and what the
// dialog's first label and Qt's Cancel read in it.
struct Language {
  const char* mLanguage;
  const char* mCode;
  const char* mLabel;
  const char* mCancel;
};

const Language kLanguages[] = {
    {"en_US", "enUS", "PDF Settings:", "Cancel"},
    {"de_DE", "deDE", "PDF-Einstellungen:", "Abbrechen"},
    {"es_ES", "esES", "Ajustes de PDF:", "Cancelar"},
    {"fr_FR", "frFR", "Paramètres PDF :", "Annuler"},
    {"it_IT", "itIT", "Impostazioni PDF:", "Annulla"},
    {"ja_JP", "jaJA", "PDF 設定:", "キャンセル"},
    {"nl_NL", "nlNL", "PDF-instellingen:", "Annuleren"},
    {"pl_PL", "plPL", "Ustawienia PDF:", "Anuluj"},
    {"zh_CN", "zhCN", "PDF 设置:", "取消"},
};

// A text of the plug-in's string table with its arguments: texts, and texts of other string ids (nested, in the
// same language).
struct Arg {
  Arg(const char* inText) : mText(inText) {}
  Arg(GStringID inID) : mID(std::move(inID)), mNested(true) {}
  const char* mText = nullptr;
  GStringID mID;
  bool mNested = false;
};

GStringID Text(u32 inID, std::initializer_list<Arg> inArgs = {}) {
  GStringID text(inID);
  for (const Arg& arg : inArgs) {
    if (arg.mNested)
      text.AddIDArg(arg.mID);
    else
      text.AddStringArg(GString(arg.mText));
  }
  return text;
}

// A message box that an export's failure shows: its name in the screenshots' names, its title and its text, made
// when the message is shown, in the language then current. Another message is one more row.
struct Message {
  const char* name;
  u32 mTitle;
  std::function<GStringID()> mText;
};

const Message kMessages[] = {
    {"host-failed", kExportToSendricorError,
     [] { return Text(kPluginError, {Text(kHostFailed, {"'!WRT' (559370836)"})}); }},
    {"page-not-in-document", kExportToSendricorError,
     [] {
       return Text(kPageNotInDocument, {"5", "3"});
     }},
    {"path-has-line-end", kExportToSendricorError, [] { return Text(kPathHasLineEnd, {"/home/tina/new\\nfolder"}); }},
    {"folder-of-another-user", kExportToSendricorError,
     [] {
       return Text(kFolderOfAnotherUser, {"/tmp/tina", "root"});
     }},
    {"not-a-folder-of-this-user", kExportToSendricorError, [] { return Text(kNotAFolderOfThisUser, {"/tmp/tina"}); }},
    {"cannot-retrieve-pdf-setting", kExportToSendricorError, [] { return Text(kCantRetrievePDFSetting, {"Proof"}); }},
    {"not-delivered", kExportToSendricorError, [] { return Text(kCantLaunchSendricor); }},
    {"may-still-arrive", kExportToSendricorError, [] { return Text(kJobMayArrive); }},
};

bool IsCJK(const Language& inLanguage) {
  return inLanguage.mCode == std::string("jaJA") || inLanguage.mCode == std::string("zhCN");
}

// Whether inFont draws each CJK character of inText with a glyph of its own, rather than the box of a character no
// font has (Qt's fallback to another font included).
bool DrawsCJKGlyphs(const QString& inText, const QFont& inFont) {
  const auto draw = [&inFont](const QString& inCharacter) {
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font = inFont;
    font.setPixelSize(40);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, inCharacter);
    return image;
  };
  // A private-use character of the last plane: no font here has it.
  const QImage missing = draw(QString::fromUcs4(U"\U0010FFFD"));
  int seen = 0;
  for (const uint character : inText.toUcs4()) {
    if (character < 0x3000)
      continue;
    ++seen;
    const char32_t point = character;
    if (draw(QString::fromUcs4(&point, 1)) == missing)
      return false;
  }
  return seen > 0;
}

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
    GCSPUBuiltInStrings::Register();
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
  // test-artefacts/export-dialog-<code>.png (as it opens), export-dialog-options-<code>.png (its options unfolded)
  // and export-dialog-alt-<code>.png (Alt held as well); the dialog must show the language's first label and
  // Cancel, and keep its width while Alt is held.
  void Shoot(const Language& inLanguage) {
    setenv("LANGUAGE", inLanguage.mLanguage, 1);
    // Millimetres show the lengths with the most characters of the demonstration Sendricor's values.
    GUnits::SetCurrentUnit(GUnits::kMillimeter);
    const std::unique_ptr<QTranslator> qtTexts =
        aihost::InstallQtTranslation(QLocale(QString::fromLatin1(inLanguage.mLanguage)));
    GCSPUTranslators translators;
    GRVXFeatureSet features;
    IdleSaveAsAction action;
    GRVXSaveAsTool tool(action, features);
    GCSPUSaveAsVouchwellPDFDialog dialog(GString("Export to Sendricor"), tool);
    dialog.show();
    const QString code = QString::fromLatin1(inLanguage.mCode);
    Keep(dialog, QStringLiteral("export-dialog-%1.png").arg(code));
    dialog.findChild<GQUICollapsibleFrame*>()->SetExpanded(true);
    Keep(dialog, QStringLiteral("export-dialog-options-%1.png").arg(code));
    const int width = dialog.width();
    QTest::keyPress(&dialog, Qt::Key_Alt);
    Keep(dialog, QStringLiteral("export-dialog-alt-%1.png").arg(code));
    EXPECT_EQ(dialog.width(), width) << "holding Alt keeps the width";
    QTest::keyRelease(&dialog, Qt::Key_Alt);
    QLabel* shown = nullptr;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
      if (label->isVisible() && label->text() == QString::fromUtf8(inLanguage.mLabel))
        shown = label;
    }
    ASSERT_NE(shown, nullptr) << inLanguage.mLabel;
    if (IsCJK(inLanguage)) {
      EXPECT_TRUE(DrawsCJKGlyphs(shown->text(), shown->font())) << inLanguage.mLabel << ": no font draws it";
    }
    EXPECT_EQ(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text().toStdString(),
              inLanguage.mCancel);
    dialog.hide();
  }

  // Shows inMessage in inLanguage through the plug-in's user-message sink, as the export shows it, and keeps its
  // screenshot as test-artefacts/export-message-<name>-<code>.png; a Japanese or Chinese text must be drawn with
  // glyphs of its own.
  void ShootMessage(const Message& inMessage, const Language& inLanguage) {
    setenv("LANGUAGE", inLanguage.mLanguage, 1);
    const std::unique_ptr<QTranslator> qtTexts =
        aihost::InstallQtTranslation(QLocale(QString::fromLatin1(inLanguage.mLanguage)));
    GCSPUTranslators translators;
    const QString name = QStringLiteral("export-message-%1-%2.png")
                             .arg(QString::fromLatin1(inMessage.name), QString::fromLatin1(inLanguage.mCode));
    bool shown = false;
    testsupport::WhenModalShows([&](QWidget* inBox) {
      auto* box = qobject_cast<QMessageBox*>(inBox);
      ASSERT_NE(box, nullptr);
      shown = true;
      Keep(*box, name);
      if (IsCJK(inLanguage)) {
        EXPECT_TRUE(DrawsCJKGlyphs(box->text(), box->font())) << name.toStdString() << ": no font draws it";
      }
      box->button(QMessageBox::Ok)->click();
    });
    GCSPUUserMessage sink;
    sink.ShowError(GStringID(inMessage.mTitle).ToString(), inMessage.mText().ToString());
    EXPECT_TRUE(shown) << name.toStdString();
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

TEST_F(GCSPUSaveAsVouchwellPDFDialogOnX11, ScreenshotsInEveryLanguageAreKept) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under an X server";
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.mLanguage);
    Shoot(language);
  }
}

TEST_F(GCSPUSaveAsVouchwellPDFDialogOnX11, ScreenshotsOfEveryMessageInEveryLanguageAreKept) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under an X server";
  for (const Message& message : kMessages) {
    for (const Language& language : kLanguages) {
      SCOPED_TRACE(std::string(message.name) + " " + language.mLanguage);
      ShootMessage(message, language);
    }
  }
}

}  // namespace
