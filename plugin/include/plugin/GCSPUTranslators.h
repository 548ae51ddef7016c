// GCSPUTranslators: the plug-in's language, its localised string files and its Qt translation.
#pragma once

#include <memory>

class GBuffer;
class GString;
class QTranslator;
template <class T>
class GArray;

// Chooses the user's language among the plug-in's nine, points the string tables at the plug-in's "CSP" string
// files in its strings folder (special folder 22) and installs the Qt translation "Plugin_<language>.qm" of that
// folder into the application. The object owns one parentless QTranslator for its whole life; deleting it takes
// the translation out of the application again. Main thread only.
class GCSPUTranslators {
public:
  // Configures the string files, makes the user's language current when its texts exist (the current language
  // stays as it was otherwise) and, when the translation file exists, loads it and installs the translator,
  // whatever the load gave: a file Qt cannot read is installed and translates nothing. Without the file, or
  // without an application object, nothing is installed.
  GCSPUTranslators();
  // Deletes the translator, which removes it from the application.
  ~GCSPUTranslators();
  GCSPUTranslators(const GCSPUTranslators&) = delete;
  GCSPUTranslators& operator=(const GCSPUTranslators&) = delete;

  // Appends the plug-in's languages as ASCII codes, in this order: "enUS", "deDE", "esES", "frFR", "itIT",
  // "nlNL", "jaJA", "plPL", "zhCN".
  static void GetLanguages(GArray<GBuffer>& outLanguages);
  // The first plug-in language whose first two letters match one of the user's preferred languages, taken in
  // the user's order; "enUS" when none does.
  static GString GetUserLanguage();

private:
  std::unique_ptr<QTranslator> mTranslator;
};
