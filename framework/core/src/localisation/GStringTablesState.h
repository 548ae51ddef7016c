// The process-wide state of the string tables, shared by the sources of the string tables.
#pragma once

#include "core/GArray.h"
#include "core/GHashMap.h"
#include "core/GString.h"
#include "core/GStringTables.h"

// Everything the registry holds between Initialize and Terminate.
struct GStringTablesState {
  GString mDefaultLanguage{"enUS"};
  GString mNeutralLanguage{"Neutral"};
  GString mCurrentLanguage{"enUS"};
  GArray<GString> mLanguages;
  GArray<GString> mLanguagesTried;
  GHashMap<GString, GStringTable*, true> mTables;
  GStringTable* mDefaultTable = nullptr;
  GStringTable* mNeutralTable = nullptr;
  GStringTable* mCurrentTable = nullptr;
};

// The state, null outside Initialize and Terminate.
const GStringTablesState* GetStringTablesState();
