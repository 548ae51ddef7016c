// Tests of Qt's own texts in the host's language: the translation found for a language, the standard buttons that
// show it, a language that Qt has no translation for, and the texts once the translator is gone.
#include "aihost/QtTranslation.h"

#include <string>

#include <gtest/gtest.h>
#include <QDialogButtonBox>
#include <QPushButton>

namespace aihost {
namespace {

std::string CancelText() {
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  return buttons.button(QDialogButtonBox::Cancel)->text().toStdString();
}

struct LanguageRow {
  const char* name;
  const char* locale;
  bool installed;
  const char* cancel;
};

const LanguageRow kLanguageRows[] = {
    {"German", "de_DE", true, "Abbrechen"},
    {"AustrianGermanFindsGerman", "de_AT", true, "Abbrechen"},
    {"CanadianFrenchFindsFrench", "fr_CA", true, "Annuler"},
    {"SwedishHasNoneAndStaysEnglish", "sv_SE", false, "Cancel"},
};

class QtTranslationTest : public ::testing::TestWithParam<LanguageRow> {};

TEST_P(QtTranslationTest, StandardButtonsShowTheLanguageWhileTheTranslatorLives) {
  const LanguageRow& row = GetParam();
  ASSERT_EQ(CancelText(), "Cancel");
  {
    const std::unique_ptr<QTranslator> translator = InstallQtTranslation(QLocale(QString::fromLatin1(row.locale)));
    EXPECT_EQ(translator != nullptr, row.installed);
    EXPECT_EQ(CancelText(), row.cancel);
  }
  EXPECT_EQ(CancelText(), "Cancel") << "the translator took its texts along";
}

INSTANTIATE_TEST_SUITE_P(Languages, QtTranslationTest, ::testing::ValuesIn(kLanguageRows),
                         [](const ::testing::TestParamInfo<LanguageRow>& inInfo) { return inInfo.param.name; });

}  // namespace
}  // namespace aihost
