// Qt's own texts in the host's language, as a host application that uses Qt installs them.
#pragma once

#include <memory>

#include <QLocale>
#include <QTranslator>

namespace aihost {

// Loads Qt's own translation "qtbase_<language>.qm" from Qt's translations folder
// (QLibraryInfo::TranslationsPath; Debian's qttranslations5-l10n) for the first of inLocale's user-interface
// languages that has one (a "de-DE" finds "qtbase_de.qm") and installs it into the running application, so that
// Qt's own texts (the standard buttons of dialogs and message boxes, ...) are shown in that language. The host
// makes it before a plug-in starts, so that the plug-in's windows find it; a plug-in's own translator comes on top.
// Returns the installed translator, which stays installed while it lives; null, with nothing installed, when no
// application is running or Qt has no translation for the language: Qt's texts then stay English.
std::unique_ptr<QTranslator> InstallQtTranslation(const QLocale& inLocale);

}  // namespace aihost
