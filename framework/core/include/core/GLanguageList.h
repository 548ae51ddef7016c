// GLanguageList: the framework's list of languages, kept in a Unicode dictionary-text file.
#pragma once

#include "core/GArray.h"
#include "core/GPathName.h"
#include "core/GString.h"

// Records of a path and three texts (a language id and the language's name in Roman and in Japanese script),
// saved to the list's file as one dictionary block per record. An empty file path means "never saved". One
// list at most is installed (SetInstance); the framework installs one with an empty path at its first start
// and none at its last stop. Owns its records; used on the main thread only.
class GLanguageList {
public:
  // One language.
  struct Record {
    GPathName mPath;
    GString mLanguageID;
    GString mNameRomanScript;
    GString mNameJapaneseScript;
  };

  // An empty list saved to inPath; notes whether the user's preferred language is not Japanese.
  explicit GLanguageList(const GPathName& inPath);
  GLanguageList(const GLanguageList&) = delete;
  GLanguageList& operator=(const GLanguageList&) = delete;
  ~GLanguageList();

  // Saves and deletes the installed list, if any (unless it is inList itself), and installs inList (null
  // allowed). Errors of the save pass out after the old list is deleted and inList installed.
  static void SetInstance(GLanguageList* inList);
  // The installed list, null when none.
  static GLanguageList* GetInstance();

  void AddRecord(const Record& inRecord);
  const GArray<Record>& GetRecords() const { return mRecords; }
  const GPathName& GetPathName() const { return mPath; }
  bool IsPreferredLanguageNonJapanese() const { return mNonJapanese; }

  // Writes the records as a Unicode text file of dictionary blocks with the keys "PathName" (the record's
  // path in HFS form), "LanguageID", "LanguageNameRomanScript" and "LanguageNameJapaneseScript". Does nothing
  // while the path is empty, nor when the file exists and is locked. Errors of writing the file pass out.
  void Save();

private:
  GPathName mPath;
  GArray<Record> mRecords;
  bool mNonJapanese;
};
