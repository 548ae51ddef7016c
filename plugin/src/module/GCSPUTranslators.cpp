// GCSPUTranslators: the plug-in's language, its localised string files and its Qt translation.
#include "plugin/GCSPUTranslators.h"

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

#include "core/GASCIIEncoding.h"
#include "core/GArray.h"
#include "core/GBuffer.h"
#include "core/GFileSystem.h"
#include "core/GPathName.h"
#include "core/GPlatform.h"
#include "core/GSpecialFolderID.h"
#include "core/GString.h"
#include "core/GStringTables.h"
#include "qtui/GQUIString.h"

namespace {

const char* const kLanguages[] = {"enUS", "deDE", "esES", "frFR", "itIT", "nlNL", "jaJA", "plPL", "zhCN"};

}  // namespace

GCSPUTranslators::GCSPUTranslators() : mTranslator(std::make_unique<QTranslator>()) {
  const GString language = GetUserLanguage();
  const GPathName folder = GFileSystem::GetSpecialFolder(kLanguageFolder);
  GStringTables::ConfigureStringFiles(folder, GString("CSP"), 0, 0, 0);
  // Without texts for the language the current language stays as it was; nothing more to do about it.
  GStringTables::SetCurrentLanguage(language);

  const GPathName file(folder, GPathName(GString("Plugin_") + language + GString(".qm")));
  // A folder that cannot be read counts as one without the file.
  if (!GFileSystem::IsFileNoThrow(file))
    return;
  QString path;
  GQUIString::FromPathName(path, file);
  // A file Qt cannot read is installed all the same: it translates nothing.
  static_cast<void>(mTranslator->load(path, QString(), QString(), QString()));
  QCoreApplication::installTranslator(mTranslator.get());
}

// The translator removes itself from the application when it goes.
GCSPUTranslators::~GCSPUTranslators() = default;

void GCSPUTranslators::GetLanguages(GArray<GBuffer>& outLanguages) {
  for (const char* language : kLanguages)
    outLanguages.Append(GBuffer(language));
}

GString GCSPUTranslators::GetUserLanguage() {
  GArray<GBuffer> languages;
  GetLanguages(languages);
  GBuffer language;
  GPlatform::GetPreferredLanguage(languages, language);
  return GString(language, GASCIIEncoding::GetInstance(), true);
}
