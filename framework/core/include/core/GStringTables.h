// GStringTables: the process-wide localised string tables, one table of texts per language.
#pragma once

#include "core/GHashMap.h"
#include "core/GString.h"
#include "core/GTypes.h"

class GBuffer;
class GEncoding;
class GPathName;

// The value stored for one string id: the text and the encoding it was registered or read in (not owned;
// null when the registration named no known encoding).
struct GStringTableEntry {
  GString mText;
  GEncoding* mEncoding;
};

// One language's texts by string id.
using GStringTable = GHashMap<u32, GStringTableEntry>;

// One text of a table being dumped: its encoding (may be null), id and text.
struct GStringDumpRecord {
  GEncoding* mEncoding;
  u32 mID;
  GString mText;
};

// One row of a built-in table compiled into a module: the id (kNextID for the previous row's id + 1) and a
// NUL-terminated text in the table's encoding.
struct GStringTableItem {
  u32 mID;
  const char* mText;
};

// The registry of string tables: static operations over process-wide state made by Initialize and released
// by Terminate; there is no object. Every module registers its English texts for "enUS" at its start;
// string files add or replace texts for any language, loaded the first time a language is asked for; the
// "Neutral" table holds texts that are the same in every language. Tables only grow while the framework
// runs. The registry has no lock: registration and lookup run on the host's main thread. Language names
// compare as GString values (case-sensitive).
class GStringTables {
public:
  // The id of a row that takes the previous row's id + 1.
  static constexpr u32 kNextID = 0xFFFFFFFF;

  GStringTables() = delete;

  // Creates the "enUS" and "Neutral" tables and makes "enUS" current. Called once before any registration.
  static void Initialize();
  // Deletes every table and forgets the languages and the languages already searched for string files.
  static void Terminate();

  // Adds inCount built-in rows for inLanguage in the encoding named inEncodingName; a text never replaces
  // one already present. Plain rows have every CR, LF and CR LF turned into the platform newline; rows with
  // inHexEncoded are hexadecimal text, decoded without further newline conversion. A count below 1 adds
  // nothing.
  static void RegisterStrings(const GBuffer& inLanguage, const char* inEncodingName, const GStringTableItem* inRows,
                              i32 inCount, bool inHexEncoded);
  // The encoding of one of the names "WinAnsiEncoding", "MacRomanEncoding", "UnicodeEncoding",
  // "ShiftJISEncoding" and "UTF8Encoding" (exact bytes); null for any other name.
  static GEncoding* GetEncodingByName(const GBuffer& inName);

  // The table of inLanguage, made empty and registered when absent; never loads string files.
  static GStringTable* GetOrCreateTable(const GString& inLanguage);
  // The table of inLanguage; when absent, the language's string files are loaded once (a language is
  // searched at most once until Terminate). Null when there is still no table.
  static GStringTable* FindTable(const GString& inLanguage);
  // Loads the string files of inLanguage into the tables with the settings of ConfigureStringFiles.
  static void LoadLanguage(const GString& inLanguage);
  // Remembers where the string files lie and how their names look (see IsStringFileFor); loads nothing. Until
  // it is called the folder is empty and no file is found.
  static void ConfigureStringFiles(const GPathName& inFolder, const GString& inPrefix, u32 inLowest, u32 inHighest,
                                   u32 inDigits);
  // Parses every file of inFolder (files only, no subfolders, no hidden files) accepted for inLanguage; later
  // files replace the texts of earlier ones. Returns the count of files parsed; 0 for an empty path or a
  // path that is no folder.
  static i32 LoadStringFiles(const GPathName& inFolder, const GString& inPrefix, u32 inLowest, u32 inHighest,
                             u32 inDigits, const GString& inLanguage);
  // True when inFile's upper-cased extension is "LNG" and its upper-cased base name is ASCII, is long enough
  // for the prefix, the digits and the language, begins with inPrefix (as it is), contains the upper-cased
  // language and has after the prefix inDigits characters whose number lies in [inLowest, inHighest].
  static bool IsStringFileFor(const GPathName& inFile, const GString& inPrefix, u32 inLowest, u32 inHighest,
                              u32 inDigits, const GString& inLanguage);

  // Stores a copy of inText under inID unless the id is present in ioTable.
  static void AddStringIfAbsent(GStringTable* ioTable, u32 inID, const GString& inText, GEncoding* inEncoding);
  // Stores inText under inID, replacing an entry already present.
  static void SetString(GStringTable* ioTable, u32 inID, const GString& inText, GEncoding* inEncoding);

  // The text of inID from "Neutral", else the current language, else "enUS"; GString::kEmpty when none
  // holds it. Never loads string files. The reference is valid until the next change of the tables.
  static const GString& GetString(u32 inID);
  // The same search into outText; false, with outText cleared, when no table holds the id.
  static bool LookupString(u32 inID, GString& outText);
  // The text of inID in inLanguage's table alone (loading the language's string files on its first use);
  // false, with outText cleared, when the table or the id is missing.
  static bool LookupStringForLanguage(const GString& inLanguage, u32 inID, GString& outText);
  // The same single-table search; GString::kEmpty when absent. The reference is valid until the next change
  // of the tables.
  static const GString& GetStringForLanguage(const GString& inLanguage, u32 inID);

  // The current language ("enUS" after Initialize).
  static void GetCurrentLanguage(GString& outLanguage);
  // Makes inLanguage current when its table exists or its string files give one; otherwise "enUS" becomes
  // current. Returns whether inLanguage's table was found.
  static bool SetCurrentLanguage(const GString& inLanguage);

  // The prefix of the dump's file names (empty until set; Terminate keeps it).
  static void SetDumpFilePrefix(const GString& inPrefix);
  // When the control file "VorlundStringFiles.prefs" lies beside the host application's bundle, writes
  // every table into "StringFiles/strings from run <inRunName> UTC_<ddmmyyyy>_<hhmm>_<pid>" under the
  // control file's "General"/"OutputFolder" (the control file's own folder when that is empty, which is then
  // stored in the control file). Never throws: a failure ends the dump, keeping the files written so far.
  static void DumpStringFiles(const GString& inRunName);
  // outFile becomes "VorlundStringFiles.prefs" in the folder that holds the host application's bundle
  // (special folder kApplicationFolder, or a place inside it); returns whether that is a file. Errors of the
  // special folder pass out.
  static bool FindDumpControlFile(GPathName& outFile);
  // Writes each language's texts into inFolder (made when missing), one string file per encoding of the
  // texts, named <prefix>__StringFile_<language>_<group>.lng, entries by ascending id, lines ending with CR.
  // Texts without an encoding and Unicode and Shift-JIS texts are written as UTF-16 with the mark FF FE;
  // every header gives the reader's name of the encoding the file is written in ("UTF8Encoding" for UTF-8,
  // "UnicodeEncoding" for Shift-JIS texts) or "Unknown" for texts without one, so that the files read back
  // as written. Errors of making or writing a file pass out; earlier files stay.
  static void WriteStringFiles(const GPathName& inFolder);
};
