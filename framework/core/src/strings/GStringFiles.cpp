// Loading of a language's localised string files into the string tables.
#include "core/GStringTables.h"

void GStringTables::LoadLanguage(const GString&) {
  // No string-file folder is configured, so a language gains no texts here.
}
