// Qt's own texts in the host's language.
#include "aihost/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>

namespace aihost {

// Gives null when no application is running, when no qtbase translation for the locale is found in
// Qt's translations folder, or when installing fails. The translation stays installed only while
// the returned translator lives.
std::unique_ptr<QTranslator> InstallQtTranslation(const QLocale& inLocale) {
  if (QCoreApplication::instance() == nullptr)
    return nullptr;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(inLocale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
    return nullptr;
  if (!QCoreApplication::installTranslator(translator.get()))
    return nullptr;
  return translator;
}

}  // namespace aihost
