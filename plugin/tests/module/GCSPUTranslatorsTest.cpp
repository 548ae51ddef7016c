// Tests of GCSPUTranslators: the language from the environment, the translation installed only when its file
// exists, and German texts through the translator and the string files.
#include "plugin/GCSPUTranslators.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <gtest/gtest.h>

#include "core/GArray.h"
#include "core/GBuffer.h"
#include "core/GFileSystem.h"
#include "core/GPathName.h"
#include "core/GSpecialFolderID.h"
#include "core/GString.h"
#include "core/GStringTables.h"
#include "core/GUTF8Text.h"
#include "plugin/GCSPUStringIDs.h"
#include "testing/RowName.h"
#include "testing/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLocaleVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// Counts the language changes that installing or removing a translator sends to the application.
class LanguageChangeCounter : public QObject {
public:
  LanguageChangeCounter() { QCoreApplication::instance()->installEventFilter(this); }
  ~LanguageChangeCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
  int mCount = 0;

protected:
  bool eventFilter(QObject* inObject, QEvent* inEvent) override {
    if (inObject == QCoreApplication::instance() && inEvent->type() == QEvent::LanguageChange)
      ++mCount;
    return false;
  }
};

// A strings folder of the test's own as special folder 22, the locale variables cleared, and the current
// language back to "enUS" at the end.
class GCSPUTranslatorsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_FALSE(mFolder.GetPath().empty());
    for (const char* name : kLocaleVariables) {
      const char* value = std::getenv(name);
      mSaved.emplace_back(name, value == nullptr ? std::nullopt : std::optional<std::string>(value));
      unsetenv(name);
    }
    mPreviousFolder = GFileSystem::GetSpecialFolder(kLanguageFolder);
    GFileSystem::SetSpecialFolder(kLanguageFolder, GPathName(GUTF8Text::FromUtf8(mFolder.GetPath())));
  }
  void TearDown() override {
    GStringTables::SetCurrentLanguage(GString("enUS"));
    GFileSystem::SetSpecialFolder(kLanguageFolder, mPreviousFolder);
    for (const auto& [name, value] : mSaved) {
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
  }

  // Copies the built file inName of the plug-in's strings into the test's folder.
  void AddBuiltFile(const std::string& inName) {
    fs::copy_file(fs::path(SENDRIC_PLUGIN_STRINGS_DIR) / inName, fs::path(mFolder.GetPath()) / inName);
  }

  testsupport::TemporaryFolder mFolder{"sendric-strings"};
  std::vector<std::pair<const char*, std::optional<std::string>>> mSaved;
  GPathName mPreviousFolder;
};

std::string Utf8(const GString& inText) { return GUTF8Text::ToUtf8(inText); }

TEST_F(GCSPUTranslatorsTest, ListsTheNineLanguagesInOrder) {
  GArray<GBuffer> languages;
  GCSPUTranslators::GetLanguages(languages);
  const char* const expected[] = {"enUS", "deDE", "esES", "frFR", "itIT", "nlNL", "jaJA", "plPL", "zhCN"};
  ASSERT_EQ(languages.mCount, 9);
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(languages[i].mData), languages[i].mLength), expected[i]);
}

struct LanguageRow {
  const char* name;
  const char* variable;  // null: no locale variable at all
  const char* value;
  const char* language;
};

const LanguageRow kLanguageRows[] = {
    {"FirstOfTwoPreferred", "LANGUAGE", "fr_CA:de_DE", "frFR"},
    {"JapaneseIsJaJA", "LANGUAGE", "ja_JP", "jaJA"},
    {"ChineseScriptTag", "LANGUAGE", "zh-Hans", "zhCN"},
    {"UnknownLanguageIsEnglish", "LANG", "pt_BR.UTF-8", "enUS"},
    {"SkipsAnUnknownFirstChoice", "LANGUAGE", "pt_BR:nl_BE", "nlNL"},
    {"FromLcAll", "LC_ALL", "it_IT.UTF-8", "itIT"},
    {"NoPreferenceIsEnglish", nullptr, nullptr, "enUS"},
};

class GCSPUTranslatorsLanguageTest : public GCSPUTranslatorsTest, public ::testing::WithParamInterface<LanguageRow> {};

TEST_P(GCSPUTranslatorsLanguageTest, ChoosesFromTheEnvironment) {
  const LanguageRow& row = GetParam();
  if (row.variable != nullptr)
    setenv(row.variable, row.value, 1);
  EXPECT_EQ(Utf8(GCSPUTranslators::GetUserLanguage()), row.language);
}

INSTANTIATE_TEST_SUITE_P(Rows, GCSPUTranslatorsLanguageTest, ::testing::ValuesIn(kLanguageRows),
                         testsupport::RowName());

struct InstallRow {
  const char* name;
  const char* language;  // LANGUAGE
  const char* file;      // the translation file put in the strings folder; null: none
  bool garbage;          // the file holds bytes Qt cannot read
  // Language changes that Qt announces to the application when the translator is installed, and in all once it
  // is deleted again: it announces the removal of any installed translator, but the installation of an empty
  // one (a file it could not read) not at all.
  int changesInstalled;
  int changesRemoved;
  const char* menuText;  // "Export to Sendricor..." translated while the translators live
};

const InstallRow kInstallRows[] = {
    {"FrenchFileIsLoaded", "fr_CA:de_DE", "Plugin_frFR.qm", false, 1, 2, "Exporter vers Sendricor..."},
    {"JapaneseFileIsLoaded", "ja_JP", "Plugin_jaJA.qm", false, 1, 2, "Sendricor へ書き出し..."},
    {"EnglishHasNoFile", "pt_BR", nullptr, false, 0, 0, "Export to Sendricor..."},
    {"MissingFileInstallsNothing", "es_ES", nullptr, false, 0, 0, "Export to Sendricor..."},
    {"OtherLanguagesFileIsNotUsed", "nl_NL", "Plugin_frFR.qm", false, 0, 0, "Export to Sendricor..."},
    {"UnreadableFileIsInstalledAndTranslatesNothing", "it_IT", "Plugin_itIT.qm", true, 0, 1, "Export to Sendricor..."},
};

class GCSPUTranslatorsInstallTest : public GCSPUTranslatorsTest, public ::testing::WithParamInterface<InstallRow> {};

TEST_P(GCSPUTranslatorsInstallTest, InstallsOnlyAnExistingFile) {
  const InstallRow& row = GetParam();
  setenv("LANGUAGE", row.language, 1);
  if (row.file != nullptr && row.garbage) {
    std::FILE* file = std::fopen((mFolder.File(row.file)).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("not a translation", file);
    std::fclose(file);
  } else if (row.file != nullptr) {
    AddBuiltFile(row.file);
  }
  LanguageChangeCounter counter;
  auto translators = std::make_unique<GCSPUTranslators>();
  EXPECT_EQ(counter.mCount, row.changesInstalled);
  EXPECT_EQ(QCoreApplication::translate("QObject", "Export to Sendricor...").toStdString(), row.menuText);
  translators.reset();
  EXPECT_EQ(counter.mCount, row.changesRemoved) << "the destructor takes an installed translation out";
  EXPECT_EQ(QCoreApplication::translate("QObject", "Export to Sendricor...").toStdString(), "Export to Sendricor...");
}

INSTANTIATE_TEST_SUITE_P(Rows, GCSPUTranslatorsInstallTest, ::testing::ValuesIn(kInstallRows), testsupport::RowName());

// German is asked for by this test alone: the string tables search a language's files once per run.
TEST_F(GCSPUTranslatorsTest, GermanTextsComeFromTheTranslationAndTheStringFiles) {
  setenv("LANGUAGE", "de_DE", 1);
  AddBuiltFile("Plugin_deDE.qm");
  AddBuiltFile("CSP_deDE.lng");
  GCSPUTranslators translators;

  GString language;
  GStringTables::GetCurrentLanguage(language);
  EXPECT_EQ(Utf8(language), "deDE");
  EXPECT_EQ(Utf8(GStringTables::GetString(GCSPUStringID::kExportToSendricorError)), "Fehler beim Export an Sendricor");
  EXPECT_EQ(QCoreApplication::translate("Vorlund::ZipArchive", "Can't create folder %1.").arg("/x").toStdString(),
            "Der Ordner /x kann nicht erstellt werden.");
  EXPECT_EQ(QCoreApplication::translate("QObject", "Export to Sendricor").toStdString(), "An Sendricor exportieren");
}

TEST_F(GCSPUTranslatorsTest, LanguageWithoutStringFilesKeepsTheCurrentOne) {
  setenv("LANGUAGE", "pl_PL", 1);
  GCSPUTranslators translators;
  GString language;
  GStringTables::GetCurrentLanguage(language);
  EXPECT_EQ(Utf8(language), "enUS");
}

}  // namespace
